/*
 * Turns a call from the game page into a PageCommand. The code comes from the record's last
 * element: ParseCommandCode reads it from a string, or it is an integer's low 32 bits. Codes 4 and
 * 6 then take a string argument, cut at its first NUL and bounded by the field size.
 */
#include "game/PageCommand.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace game {

int ParseCommandCode(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // kLimit is one past the int32 maximum so that "-2147483648" builds 2147483648 and negates to
  // exactly the int32 minimum.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    if (value <= kLimit) value = value * 10 + (text[i] - '0');
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(value);
}

namespace {

int CodeOf(const web::Variant& first) {
  switch (first.type) {
    case web::VariantType::String:
      return ParseCommandCode(first.text);
    case web::VariantType::Int:
    case web::VariantType::UInt:
      // Only the low 32 bits count, read as signed: a UInt of 0xFFFFFFFF gives -1.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(first.integer));
    default:
      return 0;
  }
}

}  // namespace

PageCommand DecodePageCommand(const web::ArgumentRecord& arguments) {
  if (arguments.empty()) return {};
  const int code = CodeOf(arguments.back());
  if (code == 1) return {PageCommand::Kind::Quit, {}};
  if (code != 4 && code != 6) return {};
  if (arguments.size() < 2) return {};
  const web::Variant& argument = arguments[1];
  if (argument.type != web::VariantType::String) return {};
  // The text ends at its first NUL, as the narrow form it was read in did.
  std::string text = argument.text.substr(0, argument.text.find('\0'));
  // The text plus its terminator must fit the field, so 255 bytes is the longest text accepted.
  if (text.size() + 1 > kPageTextField) return {};
  return {code == 4 ? PageCommand::Kind::SetPayLink : PageCommand::Kind::SetTitle, std::move(text)};
}

}  // namespace game

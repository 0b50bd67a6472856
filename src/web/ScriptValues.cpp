/*
 * Converts values between page script and the client. Script values become Variants, and a page
 * call's values become a reversed argument record. Client text is cut at ':' into argument pieces.
 * Notifications become the code plus at most 63 bytes of detail, never cut inside a UTF-8
 * character.
 */
#include "web/ScriptValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace web {

Variant VariantFromScript(const platform::ScriptValue& value) {
  using Kind = platform::ScriptValue::Kind;
  switch (value.kind) {
    case Kind::String:
      return Variant::String(value.text);
    // For example, 3.0 becomes I4 3, while 3.5, 2147483648 and NaN stay Double.
    case Kind::Number:
      // A script engine hands integral numbers that fit over as 4-byte integers.
      if (std::isfinite(value.number) && std::trunc(value.number) == value.number && value.number >= INT32_MIN &&
          value.number <= INT32_MAX)
        return Variant::I4(static_cast<std::int32_t>(value.number));
      return Variant::Double(value.number);
    case Kind::Boolean:
      return Variant::Bool(value.boolean);
    // Every other kind becomes Empty.
    default:
      return Variant{};
  }
}

ArgumentRecord RecordFromScriptArguments(const std::vector<platform::ScriptValue>& arguments) {
  ArgumentRecord record;
  record.reserve(arguments.size());
  // Walks backwards so that element 0 is the last argument: the call (a, b) gives the record [b,
  // a].
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) record.push_back(VariantFromScript(*it));
  return record;
}

std::vector<std::string> SplitArgumentText(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The <= takes the piece after the last ':'. For example, "a::b:" gives "a" and "b", because
  // pieces where end equals start are skipped.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(':', start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string FormatNotificationV(int code, const char* format, va_list arguments) {
  std::string text = std::to_string(code);
  if (format == nullptr) return text;
  char detail[64] = {};
  // vsnprintf returns the untruncated length, so written may exceed the buffer; hence the clamp to
  // 63.
  const int written = std::vsnprintf(detail, sizeof detail, format, arguments);
  std::size_t length = written < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(written), sizeof detail - 1);
  // Only a full buffer can have cut a character in two.
  if (length == sizeof detail - 1) {
    // Cut back to the start of a character rather than leave half of one.
    std::size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(detail[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
      const unsigned char lead = static_cast<unsigned char>(detail[start - 1]);
      const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      // For example, a three-byte character whose lead byte is byte 62 has only one byte in the
      // buffer, so length drops to 62; an ASCII last byte is kept.
      if (length - (start - 1) < need) length = start - 1;
    }
  }
  text += ':';
  text.append(detail, length);
  return text;
}

std::string FormatNotification(int code, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = FormatNotificationV(code, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace web

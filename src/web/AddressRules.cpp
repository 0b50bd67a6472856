/*
 * Every public function first runs the address through Cleaned, so SchemeOf, HostOf and
 * AllowedAddress all judge the same string a browser would act on. SchemeLength finds the scheme,
 * Host pulls the lower-cased host out of a "//" authority, and Allows checks the lowered scheme
 * against the list for the use. AllowedAddress then adds the per-scheme checks and returns the
 * cleaned text rather than the input, so the caller uses exactly the string that was judged.
 */
#include "web/AddressRules.h"

#include <algorithm>
#include <array>

namespace web {

namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
bool IsSpaceOrControl(char c) { return c == ' ' || IsControl(c); }
// Only ASCII letters change, whatever the locale, so the bytes of UTF-8 sequences pass through
// untouched.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
  return lower;
}

// What a browser's address parser does first: trims spaces and controls at both ends and
// removes tabs and line breaks everywhere.
std::string Cleaned(std::string_view address) {
  while (!address.empty() && IsSpaceOrControl(address.front())) address.remove_prefix(1);
  while (!address.empty() && IsSpaceOrControl(address.back())) address.remove_suffix(1);
  // Tabs and line breaks inside are removed, but other control characters stay so AllowedAddress
  // can refuse them.
  std::string cleaned;
  for (char c : address)
    if (c != '\t' && c != '\n' && c != '\r') cleaned.push_back(c);
  return cleaned;
}

// The scheme's length, or 0: a letter, then letters, digits, '+', '-', '.', up to ':'.
std::size_t SchemeLength(std::string_view address) {
  if (address.empty() || !IsAsciiAlpha(address.front())) return 0;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const char c = address[i];
    if (c == ':') return i;
    if (!IsAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// The authority's host, or nullopt when the address has no "//" after the scheme.
std::optional<std::string> Host(std::string_view address) {
  const std::size_t scheme = SchemeLength(address);
  if (scheme == 0) return std::nullopt;
  std::string_view rest = address.substr(scheme + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with("[")) {
    const std::size_t close = authority.find(']');
    // An unclosed bracket gives an empty host, which AllowedAddress refuses.
    if (close == std::string_view::npos) return std::string();
    return Lower(authority.substr(1, close - 1));
  }
  return Lower(authority.substr(0, authority.find(':')));
}

bool Allows(AddressUse use, std::string_view scheme) {
  static constexpr std::array<std::string_view, 3> kNewWindow{"http", "https", "mailto"};
  static constexpr std::array<std::string_view, 2> kWebPage{"http", "https"};
  static constexpr std::array<std::string_view, 3> kGame{"http", "https", "pkg"};
  auto in = [scheme](const auto& list) { return std::find(list.begin(), list.end(), scheme) != list.end(); };
  switch (use) {
    case AddressUse::NewWindow: return in(kNewWindow);
    case AddressUse::WebPage: return in(kWebPage);
    case AddressUse::GameAddress:
    case AddressUse::GameView: return in(kGame);
  }
  return false;
}

}  // namespace

std::string SchemeOf(std::string_view address) {
  const std::string cleaned = Cleaned(address);
  return Lower(std::string_view(cleaned).substr(0, SchemeLength(cleaned)));
}

std::string HostOf(std::string_view address) { return Host(Cleaned(address)).value_or(std::string()); }

std::optional<std::string> AllowedAddress(std::string_view address, AddressUse use) {
  std::string cleaned = Cleaned(address);
  // A control character left after cleaning, such as NUL, refuses the address.
  if (std::any_of(cleaned.begin(), cleaned.end(), IsControl)) return std::nullopt;
  const std::size_t schemeLength = SchemeLength(cleaned);
  if (schemeLength == 0) return std::nullopt;
  const std::string scheme = Lower(std::string_view(cleaned).substr(0, schemeLength));
  const std::string_view rest = std::string_view(cleaned).substr(schemeLength + 1);
  // Only the scheme was lowered, so the part after the colon must be exactly "blank"; any other
  // about: address is refused.
  if (use == AddressUse::GameView && scheme == "about")
    return rest == "blank" ? std::optional<std::string>(std::move(cleaned)) : std::nullopt;
  if (!Allows(use, scheme) || rest.empty()) return std::nullopt;
  if (scheme == "http" || scheme == "https") {
    const std::optional<std::string> host = Host(cleaned);
    if (!host || host->empty() || host->find(' ') != std::string::npos) return std::nullopt;
  }
  return cleaned;
}

}  // namespace web

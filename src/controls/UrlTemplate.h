#pragma once
// Link addresses of both windows are templates: "%s" stands for the executable's base name,
// percent-encoded.
#include <string>
#include <string_view>

namespace controls {

// ASCII letters, digits and '_' stay; every other byte becomes '%' and two uppercase hex
// digits (so each byte of a multi-byte character is escaped on its own).
std::string PercentEncode(std::string_view text);

// "%s" becomes encodedName, "%%" a single '%'; any other '%' sequence is copied as it stands.
// No length limit: a long name or address is never cut.
std::string ExpandUrlTemplate(std::string_view url, std::string_view encodedName);

}  // namespace controls

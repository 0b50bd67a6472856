#include "configuration/IniStore.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace configuration {

namespace {

constexpr int kLoadFailed = -1;

unsigned char LowerAscii(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool IsWhitespace(char byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }
bool IsLineEnd(char byte) { return byte == '\n' || byte == '\r'; }
bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// Walks one zero-ended copy of the text. Every name and value ends where the parser has
// already looked, so writing its zero byte there never hides text still to be read.
class Parser {
 public:
  explicit Parser(char* text) : at_(text) {}

  template <typename OnSection, typename OnKey>
  void Run(OnSection onSection, OnKey onKey) {
    while (true) {
      while (IsWhitespace(*at_)) ++at_;
      if (*at_ == '\0') return;
      if (*at_ == ';' || *at_ == '#') {
        // A comment run is a series of comment lines, possibly with blank lines between
        // them; skipping each comment line on its own ends in the same place.
        SkipToLineEnd();
      } else if (*at_ == '[') {
        ReadHeader(onSection);
      } else {
        ReadKeyLine(onKey);
      }
    }
  }

 private:
  void SkipToLineEnd() {
    while (*at_ != '\0' && !IsLineEnd(*at_)) ++at_;
  }

  // Leaves at_ on the line end (or the text's end) after the piece it cuts.
  template <typename OnSection>
  void ReadHeader(OnSection& onSection) {
    ++at_;
    while (IsWhitespace(*at_)) ++at_;
    char* name = at_;
    while (*at_ != '\0' && *at_ != ']' && !IsLineEnd(*at_)) ++at_;
    if (*at_ != ']') return;  // no ']' on this line: not a header
    char* nameEnd = at_;
    while (nameEnd > name && IsWhitespace(nameEnd[-1])) --nameEnd;
    ++at_;
    SkipToLineEnd();
    *nameEnd = '\0';
    onSection(name);
  }

  template <typename OnKey>
  void ReadKeyLine(OnKey& onKey) {
    char* key = at_;
    while (*at_ != '\0' && *at_ != '=' && !IsLineEnd(*at_)) ++at_;
    if (*at_ != '=' || at_ == key) {
      SkipToLineEnd();
      return;
    }
    char* keyEnd = at_;
    while (keyEnd > key && IsWhitespace(keyEnd[-1])) --keyEnd;
    ++at_;
    while (IsBlank(*at_)) ++at_;
    char* value = at_;
    SkipToLineEnd();
    char* valueEnd = at_;
    while (valueEnd > value && IsWhitespace(valueEnd[-1])) --valueEnd;
    // The line end under valueEnd (if any) is consumed here, before it becomes a zero byte.
    if (*at_ != '\0') ++at_;
    *keyEnd = '\0';
    *valueEnd = '\0';
    onKey(key, value);
  }

  char* at_;
};

}  // namespace

bool IniStore::CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char left = LowerAscii(static_cast<unsigned char>(a[i]));
    const unsigned char right = LowerAscii(static_cast<unsigned char>(b[i]));
    if (left != right) return left < right;
  }
  return a.size() < b.size();
}

int IniStore::Load(const char* text, long long length) {
  // Any negative length (not only -1) or a missing text with bytes would make the copy read
  // outside the caller's buffer.
  if (length < 0 || (text == nullptr && length > 0)) return kLoadFailed;
  if (static_cast<unsigned long long>(length) >= static_cast<unsigned long long>(PTRDIFF_MAX)) {
    return kLoadFailed;
  }
  try {
    const auto size = static_cast<std::size_t>(length);
    std::unique_ptr<char[]> copy(new char[size + 1]);
    if (size > 0) std::memcpy(copy.get(), text, size);
    copy[size] = '\0';

    std::map<std::string_view, Keys, CaseInsensitiveLess> sections;
    Keys* current = &sections[std::string_view()];
    Parser(copy.get())
        .Run([&](const char* name) { current = &sections[name]; },
             [&](const char* key, const char* value) { (*current)[key] = value; });

    text_ = std::move(copy);
    sections_ = std::move(sections);
    return 0;
  } catch (const std::bad_alloc&) {
    return kLoadFailed;
  }
}

std::vector<std::string_view> IniStore::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const auto& section : sections_) names.push_back(section.first);
  return names;
}

const char* IniStore::GetValue(const char* section, const char* key, const char* defaultValue) const {
  if (section == nullptr || key == nullptr) return defaultValue;
  const auto found = sections_.find(section);
  if (found == sections_.end()) return defaultValue;
  const auto value = found->second.find(key);
  if (value == found->second.end()) return defaultValue;
  return value->second;
}

}  // namespace configuration

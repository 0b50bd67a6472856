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

  // onSection(name, line) and onKey(key, value, line), with the line each starts on.
  template <typename OnSection, typename OnKey>
  void Run(OnSection onSection, OnKey onKey) {
    while (true) {
      while (IsWhitespace(*at_)) Step();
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
  // Every move goes through here, so the line count sees each line end before a zero byte
  // can replace it. A CR counts only when no LF follows it.
  void Step() {
    if (*at_ == '\n' || (*at_ == '\r' && at_[1] != '\n')) ++line_;
    ++at_;
  }

  void SkipToLineEnd() {
    while (*at_ != '\0' && !IsLineEnd(*at_)) Step();
  }

  // Leaves at_ on the line end (or the text's end) after the piece it cuts.
  template <typename OnSection>
  void ReadHeader(OnSection& onSection) {
    const int line = line_;
    Step();
    while (IsWhitespace(*at_)) Step();
    char* name = at_;
    while (*at_ != '\0' && *at_ != ']' && !IsLineEnd(*at_)) Step();
    if (*at_ != ']') return;  // no ']' on this line: not a header
    char* nameEnd = at_;
    while (nameEnd > name && IsWhitespace(nameEnd[-1])) --nameEnd;
    Step();
    SkipToLineEnd();
    *nameEnd = '\0';
    onSection(name, line);
  }

  template <typename OnKey>
  void ReadKeyLine(OnKey& onKey) {
    const int line = line_;
    char* key = at_;
    while (*at_ != '\0' && *at_ != '=' && !IsLineEnd(*at_)) Step();
    if (*at_ != '=' || at_ == key) {
      SkipToLineEnd();
      return;
    }
    char* keyEnd = at_;
    while (keyEnd > key && IsWhitespace(keyEnd[-1])) --keyEnd;
    Step();
    while (IsBlank(*at_)) Step();
    char* value = at_;
    SkipToLineEnd();
    char* valueEnd = at_;
    while (valueEnd > value && IsWhitespace(valueEnd[-1])) --valueEnd;
    // The line end under valueEnd (if any) is consumed here, before it becomes a zero byte.
    if (*at_ != '\0') Step();
    *keyEnd = '\0';
    *valueEnd = '\0';
    onKey(key, value, line);
  }

  char* at_;
  int line_ = 1;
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

    std::map<std::string_view, Section, CaseInsensitiveLess> sections;
    Section* current = &sections[std::string_view()];
    Parser(copy.get())
        .Run(
            [&](const char* name, int line) {
              current = &sections[name];
              if (current->line == 0) current->line = line;
            },
            [&](const char* key, const char* value, int line) { current->keys[key] = KeyEntry{key, value, line}; });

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

const IniStore::KeyEntry* IniStore::FindKey(const char* section, const char* key) const {
  if (section == nullptr || key == nullptr) return nullptr;
  const auto found = sections_.find(section);
  if (found == sections_.end()) return nullptr;
  const auto entry = found->second.keys.find(key);
  return entry == found->second.keys.end() ? nullptr : &entry->second;
}

const char* IniStore::GetValue(const char* section, const char* key, const char* defaultValue) const {
  const KeyEntry* entry = FindKey(section, key);
  return entry != nullptr ? entry->value : defaultValue;
}

int IniStore::SectionLine(const char* section) const {
  if (section == nullptr) return 0;
  const auto found = sections_.find(section);
  return found == sections_.end() ? 0 : found->second.line;
}

int IniStore::KeyLine(const char* section, const char* key) const {
  const KeyEntry* entry = FindKey(section, key);
  return entry != nullptr ? entry->line : 0;
}

std::vector<IniStore::KeyEntry> IniStore::Keys(const char* section) const {
  std::vector<KeyEntry> keys;
  if (section == nullptr) return keys;
  const auto found = sections_.find(section);
  if (found == sections_.end()) return keys;
  for (const auto& key : found->second.keys) keys.push_back(key.second);
  return keys;
}

}  // namespace configuration

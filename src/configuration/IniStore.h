#pragma once
// The INI dialect of the configuration: parsed once from one kept copy of the text; names
// and values are pieces of that copy. Lookups ignore the case of ASCII letters. The store also
// keeps where each header and key stood, so a checker can point at the line.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace configuration {

class IniStore {
 public:
  IniStore() = default;
  virtual ~IniStore() = default;
  IniStore(const IniStore&) = delete;
  IniStore& operator=(const IniStore&) = delete;

  // Copies and parses the text. 0 or more: success; negative: failure (a negative length,
  // such as -1, or memory exhausted). Malformed lines never fail: they are ignored.
  int Load(const char* text, long long length);

  // The value of the key in the section; the default, unchanged, when either name is null or
  // there is no such section or key. The value lives as long as the store.
  const char* GetValue(const char* section, const char* key, const char* defaultValue) const;

  // Every section name, in the store's order (the unnamed section as ""), as its first header
  // wrote it.
  std::vector<std::string_view> SectionNames() const;

  // Lines count from 1; CR, LF and CR LF each end one. The line of the section's first header;
  // 0 when there is no such section or no header names it (the unnamed section, unless "[]").
  int SectionLine(const char* section) const;
  // The line of the key's last occurrence (the one whose value counts); 0 when it is absent.
  int KeyLine(const char* section, const char* key) const;

  struct KeyEntry {
    std::string_view name;  // as its last occurrence wrote it
    const char* value = nullptr;
    int line = 0;
  };
  // Every key of the section, in the store's order; none when there is no such section.
  std::vector<KeyEntry> Keys(const char* section) const;

 private:
  struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using KeyTable = std::map<std::string_view, KeyEntry, CaseInsensitiveLess>;
  struct Section {
    KeyTable keys;
    int line = 0;
  };
  const KeyEntry* FindKey(const char* section, const char* key) const;

  std::unique_ptr<char[]> text_;
  std::map<std::string_view, Section, CaseInsensitiveLess> sections_;
};

}  // namespace configuration

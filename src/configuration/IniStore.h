#pragma once
// The INI dialect of the configuration: parsed once from one kept copy of the text; names
// and values are pieces of that copy. Lookups ignore the case of ASCII letters.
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

  // Every section name, in the store's order (the unnamed section as "").
  std::vector<std::string_view> SectionNames() const;

 private:
  struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using Keys = std::map<std::string_view, const char*, CaseInsensitiveLess>;
  std::unique_ptr<char[]> text_;
  std::map<std::string_view, Keys, CaseInsensitiveLess> sections_;
};

}  // namespace configuration

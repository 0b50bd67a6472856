// Arbitrary bytes as config/cg.txt: the store and the model must never read or write out of
// bounds, every text must fit its field, and every key must be found again where it stood.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "configuration/LauncherConfig.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckFits(const std::string& text, std::size_t width) { Check(text.size() < width); }

// A value is one line without the blanks around it.
void CheckValue(const char* value) {
  if (value == nullptr) return;
  const std::string text(value);
  Check(text.find_first_of("\r\n") == std::string::npos);
  if (!text.empty()) {
    Check(text.front() != ' ' && text.front() != '\t');
    Check(text.back() != ' ' && text.back() != '\t');
  }
}

// The lines of the text as the store counts them: up to the first zero byte, where CR, LF and
// CR LF each end one.
int LineCount(const std::uint8_t* data, std::size_t size) {
  int lines = 1;
  for (std::size_t i = 0; i < size && data[i] != 0; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace configuration;
  LauncherConfig config;
  if (config.Load(reinterpret_cast<const char*>(data), static_cast<long long>(size)) < 0) return 0;

  const char* fallback = "fallback";
  Check(config.GetValue("missing section", "key", fallback) == fallback);
  for (const char* key : {"linkCount", "title", "gameheader", "a"}) {
    CheckValue(config.GetValue("global", key, nullptr));
    CheckValue(config.GetValue("", key, nullptr));
  }
  Check(config.GetValue("global", "", nullptr) == nullptr);  // an empty key name is never stored

  // Every key the store lists is found again by its name, on a line the text has.
  const int lines = LineCount(data, size);
  for (std::string_view name : config.SectionNames()) {
    const std::string section(name);
    const int header = config.SectionLine(section.c_str());
    Check(header >= 0 && header <= lines && (section.empty() || header >= 1));
    for (const IniStore::KeyEntry& key : config.Keys(section.c_str())) {
      const std::string keyName(key.name);
      Check(key.line >= 1 && key.line <= lines);
      Check(config.GetValue(section.c_str(), keyName.c_str(), nullptr) == key.value);
      Check(config.KeyLine(section.c_str(), keyName.c_str()) == key.line);
    }
  }

  const bool read = static_cast<bool>(config.ReadConfig());
  Check(read == !config.links.empty());
  CheckFits(config.title, 128);
  CheckFits(config.gameheader, 64);
  CheckFits(config.closeMsg, 64);
  Check(config.links.size() <= static_cast<std::size_t>(kMaxSectionNumber));
  Check(config.gameButtons.size() <= static_cast<std::size_t>(kMaxSectionNumber));
  for (const LinkDef& link : config.links) CheckFits(link.url, LinkDef::kUrlWidth);
  for (const MenuDef& menu : config.menus) CheckFits(menu.title, MenuDef::kTitleWidth);
  for (const GameButtonDef& button : config.gameButtons) {
    CheckFits(button.title, GameButtonDef::kTitleWidth);
    CheckFits(button.url, GameButtonDef::kUrlWidth);
    CheckFits(button.tips, GameButtonDef::kTipsWidth);
    if (const SpriteDef* sprite = config.Sprite(button.image)) {
      Check(sprite == &config.sprites[static_cast<std::size_t>(button.image) - 1]);
    }
  }
  for (int edge : config.edgeImages) {
    if (const SpriteDef* sprite = config.Sprite(edge)) Check(sprite == &config.sprites[static_cast<std::size_t>(edge) - 1]);
  }
  return 0;
}

#include "configuration/LauncherConfig.h"

#include <climits>
#include <string_view>

#include "package/PackageImages.h"
#include "platform/MessageBox.h"

namespace configuration {

namespace {

constexpr const char* kStartupFailedCaption = "启动失败";
constexpr const char* kGlobal = "global";

// Widths of the text fields of [global], zero byte included.
constexpr std::size_t kShortText = 64;
constexpr std::size_t kLongText = 128;

bool IsAsciiDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

char LowerAscii(char byte) { return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A')) : byte; }

// The number N of a section named exactly prefix followed by N in decimal (letter case
// ignored, as the store does), or 0 when the name is no such section.
int SectionNumber(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 5) return 0;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(name[i]) != LowerAscii(prefix[i])) return 0;
  }
  const std::string_view digits = name.substr(prefix.size());
  if (digits.front() == '0') return 0;  // "link01" is not how section 1 is named
  int number = 0;
  for (char digit : digits) {
    if (!IsAsciiDigit(digit)) return 0;
    number = number * 10 + (digit - '0');
  }
  return number <= kMaxSectionNumber ? number : 0;
}

}  // namespace

int ParseConfigInt(const char* text) {
  if (text == nullptr) return 0;
  const char* at = text;
  while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\v' || *at == '\f') ++at;
  bool negative = false;
  if (*at == '+' || *at == '-') negative = (*at++ == '-');
  // Accumulate towards the limit of the sign so that INT_MIN itself is reachable.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  for (; IsAsciiDigit(*at); ++at) {
    value = value * 10 + (*at - '0');
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

std::string FitField(const char* text, std::size_t width) {
  if (text == nullptr || width == 0) return {};
  const std::string_view whole(text);
  std::size_t keep = width - 1;
  if (whole.size() <= keep) return std::string(whole);
  // Cutting inside a UTF-8 character would leave bytes that no display conversion accepts;
  // drop the cut character whole instead.
  std::size_t start = keep;
  while (start > 0 && keep - start < 3 && (static_cast<unsigned char>(whole[start]) & 0xC0) == 0x80) --start;
  if (start < keep && start + Utf8SequenceLength(static_cast<unsigned char>(whole[start])) > keep) keep = start;
  return std::string(whole.substr(0, keep));
}

bool LauncherConfig::LoadFromPackage(const std::string& itemName) {
  if (!archive.ReadItem(itemName, iniBytes_)) {
    platform::ShowMessageBox("读取ini文件失败", kStartupFailedCaption, platform::MB_OK);
    return false;
  }
  if (Load(reinterpret_cast<const char*>(iniBytes_.data()), static_cast<long long>(iniBytes_.size())) < 0) {
    platform::ShowMessageBox("装载ini文件失败", kStartupFailedCaption, platform::MB_OK);
    return false;
  }
  return true;
}

int LauncherConfig::Number(const char* section, const char* key, int absent) const {
  const char* value = GetValue(section, key, nullptr);
  return value != nullptr ? ParseConfigInt(value) : absent;
}

std::string LauncherConfig::Text(const char* section, const char* key, std::size_t width, const char* absent) const {
  return FitField(GetValue(section, key, absent), width);
}

int LauncherConfig::HighestSectionNumber(std::string_view prefix) const {
  int highest = 0;
  for (std::string_view name : SectionNames()) {
    const int number = SectionNumber(name, prefix);
    if (number > highest) highest = number;
  }
  return highest;
}

template <typename Record, typename ReadRecord>
void LauncherConfig::ReadNumberedSections(const char* prefix, int count, std::vector<Record>& records,
                                          ReadRecord readRecord) const {
  if (count < 1) return;
  if (count > kMaxSectionNumber) count = kMaxSectionNumber;
  // Numbers past the highest existing section only give records of defaults: append those
  // without looking each one up.
  const int highest = HighestSectionNumber(prefix);
  records.reserve(static_cast<std::size_t>(count));
  for (int number = 1; number <= count && number <= highest; ++number) {
    const std::string section = prefix + std::to_string(number);
    readRecord(section.c_str(), records.emplace_back());
  }
  records.resize(static_cast<std::size_t>(count));
}

bool LauncherConfig::ReadConfig() {
  links.clear();
  menus.clear();
  sprites.clear();
  gameButtons.clear();

  const char* g = kGlobal;
  gameheader = Text(g, "gameheader", kShortText);
  const int linkCount = Number(g, "linkCount", 0);
  left = Number(g, "left", 0);
  right = Number(g, "right", 0);
  top = Number(g, "top", 0);
  bottom = Number(g, "bottom", 0);
  topLeftImage = Number(g, "topLeftImage", 0);
  topRightImage = Number(g, "topRightImage", 0);
  bottomLeftImage = Number(g, "bottomLeftImage", 0);
  bottomRight = Number(g, "bottomRight", 0);
  topImage = Number(g, "topImage", 0);
  leftImage = Number(g, "leftImage", 0);
  htmlHeadHeight = Number(g, "htmlHeadHeight", 0);
  minGameWidth = Number(g, "minGameWidth", 800);
  minGameHeight = Number(g, "minGameHeight", 600);
  for (std::size_t i = 0; i < edgeImages.size(); ++i) {
    const std::string key = "edgeImage" + std::to_string(i + 1);
    edgeImages[i] = Number(g, key.c_str(), 9);
  }
  titleColor = static_cast<Colour>(Number(g, "titleColor", static_cast<int>(kWhite)));
  loginCenterColor = static_cast<Colour>(Number(g, "loginCenterColor", static_cast<int>(kWhite)));
  title = Text(g, "title", kLongText);
  firstUrl = Text(g, "firstUrl", kLongText);
  notityTitle = Text(g, "notityTitle", kShortText);
  notifyCloseTitle = Text(g, "notifyCloseTitle", kShortText);
  initname = Text(g, "initname", kShortText);
  from = Text(g, "from", kShortText);
  clearFlashTitle = Text(g, "clearFlashTitle", kShortText);
  clearFlashMsg = Text(g, "clearFlashMsg", kLongText);
  closeMsg = Text(g, "closeMsg", kShortText);
  versionUrl = Text(g, "versionUrl", kLongText);
  exeUrl = Text(g, "exeUrl", kLongText);
  server = Text(g, "server", kShortText);
  version = Text(g, "version", kShortText);
  port = Number(g, "port", 80);
  const int menuCount = Number(g, "menuCount", 0);
  logx = Number(g, "logx", 0);
  logy = Number(g, "logy", 0);
  titlex = Number(g, "titlex", 0);
  titley = Number(g, "titley", 0);
  titleWidth = Number(g, "titleWidth", 0);
  titleHeight = Number(g, "titleHeight", 0);
  force = Number(g, "force", 0);

  if (linkCount < 1) return false;

  ReadNumberedSections("link", linkCount, links, [this](const char* s, LinkDef& link) {
    link.url = Text(s, "url", LinkDef::kUrlWidth, "_blank");
    link.x = Number(s, "x", 0);
    link.y = Number(s, "y", 0);
    link.width = Number(s, "width", 0);
    link.height = Number(s, "height", 0);
    link.type = Number(s, "type", 0);
  });

  ReadNumberedSections("menu", menuCount, menus, [this](const char* s, MenuDef& menu) {
    menu.title = Text(s, "title", MenuDef::kTitleWidth);
    menu.type = Number(s, "type", 0);
    menu.shortCut = Number(s, "shortCut", 0);
  });

  ReadNumberedSections("gamePic", Number(g, "picCount", 0), sprites, [this](const char* s, SpriteDef& sprite) {
    sprite.x = Number(s, "x", 0);
    sprite.y = Number(s, "y", 0);
    sprite.width = Number(s, "width", 0);
    sprite.height = Number(s, "height", 0);
    sprite.interval = Number(s, "interval", 0);
    sprite.count = Number(s, "count", 0);
  });

  ReadNumberedSections("gamebutton", Number(g, "gameButtonCount", 0), gameButtons,
                       [this](const char* s, GameButtonDef& button) {
                         button.x = Number(s, "x", 0);
                         button.y = Number(s, "y", 0);
                         button.type = Number(s, "type", 0);
                         button.image = Number(s, "image", 0);
                         button.color = static_cast<Colour>(Number(s, "color", static_cast<int>(kWhite)));
                         button.shortCut = Number(s, "shortCut", 0);
                         button.title = Text(s, "title", GameButtonDef::kTitleWidth);
                         button.url = Text(s, "url", GameButtonDef::kUrlWidth);
                         button.tips = Text(s, "tips", GameButtonDef::kTipsWidth);
                       });
  return true;
}

bool LauncherConfig::LoadPackageImage(const std::string& name, std::unique_ptr<package::Image>& image) const {
  return package::LoadPackageImage(archive, name, image);
}

bool LauncherConfig::LoadPackageBitmap(const std::string& name, package::Bitmap& bitmap) const {
  return package::LoadPackageBitmap(archive, name, bitmap);
}

const SpriteDef* LauncherConfig::Sprite(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > sprites.size()) return nullptr;
  return &sprites[static_cast<std::size_t>(number) - 1];
}

}  // namespace configuration

/*
 * Reads the launcher configuration out of the INI store, driven by one table per section kind.
 * Each KeyBinding pairs a key's schema with the value used when the key is absent and a function
 * that stores the converted value into a field of a record. ReadConfig clears the record vectors,
 * fills [global] from kGlobalKeys, then, for each numbered kind, takes the count from [global] and
 * builds one record per [prefixN] section. Schema hands the same tables to a checker as
 * SectionSchema lists. LoadFromPackage must run before ReadConfig, because it is what puts the
 * text into the store.
 */
#include "configuration/LauncherConfig.h"

#include <climits>
#include <span>
#include <string_view>
#include <utility>

#include "package/PackageImages.h"

namespace configuration {

namespace {

// The section that holds the plain fields and the four count keys (linkCount, menuCount, picCount,
// gameButtonCount).
constexpr const char* kGlobal = "global";

// Widths of the text fields of [global], zero byte included.
constexpr std::size_t kShortText = 64;
constexpr std::size_t kLongText = 128;
constexpr std::size_t kSiteListText = 256;

bool IsAsciiDigit(char byte) { return byte >= '0' && byte <= '9'; }

// Gives the length a lead byte announces: for example 0xE4 gives 3 and 0xC3 gives 2. ASCII bytes
// and continuation bytes give 1, so FitField never shortens a cut that lands on them.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Changes only A to Z, so bytes of 0x80 and above compare as they are, matching the store's
// ASCII-only case folding.
char LowerAscii(char byte) { return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A')) : byte; }

// ---------------------------------------------------------------------------------------------
// The table. Each key says what it is, its value when absent and the field it fills; counts of
// numbered sections and unread keys fill none.

template <typename Record>
struct KeyBinding {
  // Exactly one of storeNumber and storeText is set for number and text keys. Count and unread
  // keys have neither, and ReadKeys skips them.
  KeySchema schema;
  int absentNumber = 0;
  const char* absentText = "";
  void (*storeNumber)(Record&, int) = nullptr;
  void (*storeText)(Record&, std::string) = nullptr;
};

// Splits a pointer-to-member type into its record and field types, so NumberKey and TextKey can
// deduce both from &C::field alone. Only the member-pointer form is defined, so any other argument
// fails to compile.
template <typename Member>
struct MemberOf;
template <typename Record, typename Field>
struct MemberOf<Field Record::*> {
  using RecordType = Record;
  using FieldType = Field;
};

// The stored lambda captures nothing, because Member is a template argument, so it converts to the
// plain function pointer KeyBinding holds. The static_cast also lets Colour fields take the int,
// so an absent titleColor stores kWhite.
template <auto Member>
constexpr auto NumberKey(const char* name, int absent = 0) {
  using Record = typename MemberOf<decltype(Member)>::RecordType;
  using Field = typename MemberOf<decltype(Member)>::FieldType;  // int, or a Colour
  KeyBinding<Record> key{{name, KeyType::kNumber, 0}, absent};
  key.storeNumber = [](Record& record, int value) { record.*Member = static_cast<Field>(value); };
  return key;
}

// The width counts the zero byte, so FitField keeps at most width - 1 bytes. For example,
// gameheader keeps at most 63.
template <auto Member>
constexpr auto TextKey(const char* name, std::size_t width, const char* absent = "") {
  using Record = typename MemberOf<decltype(Member)>::RecordType;
  KeyBinding<Record> key{{name, KeyType::kText, width}, 0, absent};
  key.storeText = [](Record& record, std::string value) { record.*Member = std::move(value); };
  return key;
}

// Slot comes from EdgeSlot, so edgeImage1 fills edgeImages[0]. The absent value 9 matches the
// array's default.
template <std::size_t Slot>
constexpr KeyBinding<LauncherConfig> EdgeImageKey(const char* name) {
  KeyBinding<LauncherConfig> key{{name, KeyType::kNumber, 0}, 9};
  key.storeNumber = [](LauncherConfig& config, int value) { config.edgeImages[Slot] = value; };
  return key;
}

// Count keys appear in the schema so a checker knows them. They are read by ReadSections through
// countKey, not by ReadKeys. Unread keys are only accepted and never stored.
constexpr KeyBinding<LauncherConfig> CountKey(const char* name) { return {{name, KeyType::kNumber, 0}}; }
constexpr KeyBinding<LauncherConfig> UnreadKey(const char* name) { return {{name, KeyType::kUnread, 0}}; }

using C = LauncherConfig;
// The int form of kWhite, because absentNumber is an int.
constexpr int kWhiteNumber = static_cast<int>(kWhite);

// This order is both the order in which ReadKeys fills the fields and the order in which Schema
// lists the keys of [global].
constexpr KeyBinding<LauncherConfig> kGlobalKeys[] = {
    TextKey<&C::gameheader>("gameheader", kShortText),
    CountKey("linkCount"),
    NumberKey<&C::left>("left"),
    NumberKey<&C::right>("right"),
    NumberKey<&C::top>("top"),
    NumberKey<&C::bottom>("bottom"),
    NumberKey<&C::topLeftImage>("topLeftImage"),
    NumberKey<&C::topRightImage>("topRightImage"),
    NumberKey<&C::bottomLeftImage>("bottomLeftImage"),
    NumberKey<&C::bottomRight>("bottomRight"),
    NumberKey<&C::topImage>("topImage"),
    NumberKey<&C::leftImage>("leftImage"),
    NumberKey<&C::htmlHeadHeight>("htmlHeadHeight"),
    NumberKey<&C::minGameWidth>("minGameWidth", 800),
    NumberKey<&C::minGameHeight>("minGameHeight", 600),
    EdgeImageKey<EdgeTopLeft>("edgeImage1"),
    EdgeImageKey<EdgeTop>("edgeImage2"),
    EdgeImageKey<EdgeTopRight>("edgeImage3"),
    EdgeImageKey<EdgeLeft>("edgeImage4"),
    EdgeImageKey<EdgeRight>("edgeImage5"),
    EdgeImageKey<EdgeBottomLeft>("edgeImage6"),
    EdgeImageKey<EdgeBottom>("edgeImage7"),
    EdgeImageKey<EdgeBottomRight>("edgeImage8"),
    NumberKey<&C::titleColor>("titleColor", kWhiteNumber),
    NumberKey<&C::loginCenterColor>("loginCenterColor", kWhiteNumber),
    TextKey<&C::title>("title", kLongText),
    TextKey<&C::firstUrl>("firstUrl", kLongText),
    TextKey<&C::notityTitle>("notityTitle", kShortText),
    TextKey<&C::notifyCloseTitle>("notifyCloseTitle", kShortText),
    TextKey<&C::initname>("initname", kShortText),
    TextKey<&C::from>("from", kShortText),
    TextKey<&C::clearFlashTitle>("clearFlashTitle", kShortText),
    TextKey<&C::clearFlashMsg>("clearFlashMsg", kLongText),
    TextKey<&C::closeMsg>("closeMsg", kShortText),
    TextKey<&C::versionUrl>("versionUrl", kLongText),
    TextKey<&C::exeUrl>("exeUrl", kLongText),
    TextKey<&C::server>("server", kShortText),
    TextKey<&C::version>("version", kShortText),
    NumberKey<&C::port>("port", 80),
    CountKey("menuCount"),
    NumberKey<&C::logx>("logx"),
    NumberKey<&C::logy>("logy"),
    NumberKey<&C::titlex>("titlex"),
    NumberKey<&C::titley>("titley"),
    NumberKey<&C::titleWidth>("titleWidth"),
    NumberKey<&C::titleHeight>("titleHeight"),
    NumberKey<&C::force>("force"),
    CountKey("picCount"),
    CountKey("gameButtonCount"),
    TextKey<&C::bridgeSites>("bridgeSites", kSiteListText),
    UnreadKey("delay"),
    UnreadKey("VoZaru"),
};

// The absent url "_blank" matches LinkDef's default, so a record read from an empty section equals
// a default-constructed one.
constexpr KeyBinding<LinkDef> kLinkKeys[] = {
    TextKey<&LinkDef::url>("url", LinkDef::kUrlWidth, "_blank"),
    NumberKey<&LinkDef::x>("x"),
    NumberKey<&LinkDef::y>("y"),
    NumberKey<&LinkDef::width>("width"),
    NumberKey<&LinkDef::height>("height"),
    NumberKey<&LinkDef::type>("type"),
};

constexpr KeyBinding<SpriteDef> kSpriteKeys[] = {
    NumberKey<&SpriteDef::x>("x"),
    NumberKey<&SpriteDef::y>("y"),
    NumberKey<&SpriteDef::width>("width"),
    NumberKey<&SpriteDef::height>("height"),
    NumberKey<&SpriteDef::interval>("interval"),
    NumberKey<&SpriteDef::count>("count"),
};

constexpr KeyBinding<GameButtonDef> kButtonKeys[] = {
    NumberKey<&GameButtonDef::x>("x"),
    NumberKey<&GameButtonDef::y>("y"),
    NumberKey<&GameButtonDef::type>("type"),
    NumberKey<&GameButtonDef::image>("image"),
    NumberKey<&GameButtonDef::color>("color", kWhiteNumber),
    NumberKey<&GameButtonDef::shortCut>("shortCut"),
    TextKey<&GameButtonDef::title>("title", GameButtonDef::kTitleWidth),
    TextKey<&GameButtonDef::url>("url", GameButtonDef::kUrlWidth),
    TextKey<&GameButtonDef::tips>("tips", GameButtonDef::kTipsWidth),
};

constexpr KeyBinding<MenuDef> kMenuKeys[] = {
    TextKey<&MenuDef::title>("title", MenuDef::kTitleWidth),
    NumberKey<&MenuDef::type>("type"),
    NumberKey<&MenuDef::shortCut>("shortCut"),
};

// The numbered sections [<prefix>N]: one record of `records` for each.
template <typename Record>
struct SectionBinding {
  // Sections are named prefix plus number; for example, "link" gives [link1], [link2], and so on.
  // countKey names the key in [global] that holds how many there are.
  const char* prefix;
  const char* countKey;
  std::span<const KeyBinding<Record>> keys;
  std::vector<Record> LauncherConfig::*records;
};

constexpr SectionBinding<LinkDef> kLinkSections{"link", "linkCount", kLinkKeys, &C::links};
constexpr SectionBinding<SpriteDef> kSpriteSections{"gamePic", "picCount", kSpriteKeys, &C::sprites};
constexpr SectionBinding<GameButtonDef> kButtonSections{"gamebutton", "gameButtonCount", kButtonKeys, &C::gameButtons};
constexpr SectionBinding<MenuDef> kMenuSections{"menu", "menuCount", kMenuKeys, &C::menus};

// Copies only the schema part of each binding, in table order.
template <typename Record>
std::vector<KeySchema> SchemaOf(std::span<const KeyBinding<Record>> keys) {
  std::vector<KeySchema> schema;
  for (const KeyBinding<Record>& key : keys) schema.push_back(key.schema);
  return schema;
}

// Sections is a template argument, so the lambda can read it without capturing anything. The
// lambda reports how many records the kind holds after ReadConfig.
template <const auto& Sections>
SectionSchema DescribeSections() {
  return {Sections.prefix, Sections.countKey, SchemaOf(Sections.keys),
          [](const LauncherConfig& config) { return (config.*Sections.records).size(); }};
}

// ---------------------------------------------------------------------------------------------
// Reading by the table.

// An absent key gives the stated value, a present one its decimal conversion (so an empty
// value gives 0).
int Number(const IniStore& store, const char* section, const char* key, int absent) {
  // The null default tells an absent key apart from an empty value. An absent key gives `absent`;
  // an empty value reaches ParseConfigInt and gives 0.
  const char* value = store.GetValue(section, key, nullptr);
  return value != nullptr ? ParseConfigInt(value) : absent;
}

template <typename Record>
void ReadKeys(const IniStore& store, const char* section, std::span<const KeyBinding<Record>> keys, Record& record) {
  // Absent texts also pass through FitField, so a default longer than the field would be cut as
  // well.
  for (const KeyBinding<Record>& key : keys) {
    if (key.storeNumber != nullptr) {
      key.storeNumber(record, Number(store, section, key.schema.name, key.absentNumber));
    } else if (key.storeText != nullptr) {
      key.storeText(record, FitField(store.GetValue(section, key.schema.name, key.absentText), key.schema.width));
    }
  }
}

// Scans every section name. Names that are not this prefix plus a valid number give 0. For
// example, [link1], [LINK3] and [link7x] give 3.
int HighestSectionNumber(const IniStore& store, std::string_view prefix) {
  int highest = 0;
  for (std::string_view name : store.SectionNames()) {
    const int number = SectionNumber(name, prefix);
    if (number > highest) highest = number;
  }
  return highest;
}

// Reads as many records as the count asks for, at most kMaxSectionNumber.
template <typename Record>
void ReadSections(const IniStore& store, const SectionBinding<Record>& kind, LauncherConfig& config) {
  // A missing, zero or negative count yields no records at all.
  int count = Number(store, kGlobal, kind.countKey, 0);
  if (count < 1) return;
  if (count > kMaxSectionNumber) count = kMaxSectionNumber;
  // ReadConfig has cleared the vector, so record number N ends up at index N - 1.
  std::vector<Record>& records = config.*kind.records;
  // Numbers past the highest existing section only give records of defaults: append those
  // without looking each one up.
  const int highest = HighestSectionNumber(store, kind.prefix);
  records.reserve(static_cast<std::size_t>(count));
  // Stops at whichever is smaller, the count or the highest existing number. Gaps below the
  // highest, such as a missing [link2], still go through ReadKeys and get the absent values.
  for (int number = 1; number <= count && number <= highest; ++number) {
    // For example, "gamePic" + "3" gives "gamePic3". The store ignores case, so a section headed
    // [GAMEPIC3] matches.
    const std::string section = kind.prefix + std::to_string(number);
    // emplace_back default-constructs the record. ReadKeys then overwrites every bound field, and
    // its absent values equal the struct defaults.
    ReadKeys(store, section.c_str(), kind.keys, records.emplace_back());
  }
  // Appends default records for numbers past the highest. For example, a count of 5 with [link1]
  // and [link2] reads 2 records and appends 3. When highest is at least count, this changes
  // nothing.
  records.resize(static_cast<std::size_t>(count));
}

}  // namespace

int SectionNumber(std::string_view name, std::string_view prefix) {
  // Requires 1 to 5 bytes after the prefix, so the digit loop below cannot overflow and the digits
  // are never empty. For example, "link" and "link123456" both give 0.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 5) return 0;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(name[i]) != LowerAscii(prefix[i])) return 0;
  }
  const std::string_view digits = name.substr(prefix.size());
  if (digits.front() == '0') return 0;  // "link01" is not how section 1 is named
  int number = 0;
  // For example, "gameButton12" with prefix "gamebutton" gives 12, while "link1a" gives 0.
  for (char digit : digits) {
    if (!IsAsciiDigit(digit)) return 0;
    number = number * 10 + (digit - '0');
  }
  return number <= kMaxSectionNumber ? number : 0;
}

// For example, " -2147483648" gives INT_MIN, "99999999999" gives INT_MAX, "12abc" gives 12, and
// "+" or "" gives 0.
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
    // value is below limit before each step, so value * 10 + 9 stays far inside long long. Digits
    // after saturation are not read.
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

std::string FitField(const char* text, std::size_t width) {
  // A width of 0 leaves no room even for the zero byte, so the result is empty.
  if (text == nullptr || width == 0) return {};
  const std::string_view whole(text);
  std::size_t keep = width - 1;
  if (whole.size() <= keep) return std::string(whole);
  // Cutting inside a UTF-8 character would leave bytes that no display conversion accepts;
  // drop the cut character whole instead.
  std::size_t start = keep;
  while (start > 0 && keep - start < 3 && (static_cast<unsigned char>(whole[start]) & 0xC0) == 0x80) --start;
  // For example, "abé!" (61 62 C3 A9 21) with width 4 gives keep 3. whole[3] is A9, so start
  // becomes 2, and 2 + 2 > 3, so keep becomes 2 and the result is "ab". For "aé!" with width 4,
  // whole[3] is '!', so "aé" is kept whole.
  if (start < keep && start + Utf8SequenceLength(static_cast<unsigned char>(whole[start])) > keep) keep = start;
  return std::string(whole.substr(0, keep));
}

Result LauncherConfig::LoadFromPackage(const std::string& itemName) {
  // iniBytes_ receives the raw item bytes, which are then passed to the store's Load. A negative
  // result from Load means failure.
  if (!archive.ReadItem(itemName, iniBytes_)) return Failure::kItemUnreadable;
  if (Load(reinterpret_cast<const char*>(iniBytes_.data()), static_cast<long long>(iniBytes_.size())) < 0)
    return Failure::kTextUnloaded;
  return Failure::kNone;
}

const std::vector<SectionSchema>& LauncherConfig::Schema() {
  // Built once, on the first call. [global] has no count key and no count function, so both are
  // null.
  static const std::vector<SectionSchema> schema = {
      {kGlobal, nullptr, SchemaOf<LauncherConfig>(kGlobalKeys), nullptr},
      DescribeSections<kLinkSections>(),
      DescribeSections<kSpriteSections>(),
      DescribeSections<kButtonSections>(),
      DescribeSections<kMenuSections>(),
  };
  return schema;
}

// Clearing first makes a second call rebuild the sections instead of appending to them, and
// ReadSections relies on the vectors being empty.
Result LauncherConfig::ReadConfig() {
  links.clear();
  menus.clear();
  sprites.clear();
  gameButtons.clear();

  // LauncherConfig is both the store it reads from and the record it fills, so *this is passed
  // twice.
  ReadKeys<LauncherConfig>(*this, kGlobal, kGlobalKeys, *this);
  // [global] is already filled at this point, while all four section vectors stay empty on
  // kNoLink.
  if (Number(*this, kGlobal, kLinkSections.countKey, 0) < 1) return Failure::kNoLink;
  ReadSections(*this, kLinkSections, *this);
  ReadSections(*this, kSpriteSections, *this);
  ReadSections(*this, kButtonSections, *this);
  ReadSections(*this, kMenuSections, *this);
  return Failure::kNone;
}

package::Result LauncherConfig::LoadPackageImage(const std::string& name,
                                                 std::unique_ptr<package::Image>& image) const {
  // Loads through this object's archive, so LoadFromPackage's package must already be open.
  return package::LoadPackageImage(archive, name, image);
}

package::Result LauncherConfig::LoadPackageBitmap(const std::string& name, package::Bitmap& bitmap) const {
  return package::LoadPackageBitmap(archive, name, bitmap);
}

// 1-based, matching GameButtonDef::image. For example, 1 gives sprites[0], while 0, negatives and
// numbers past the end give null.
const SpriteDef* LauncherConfig::Sprite(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > sprites.size()) return nullptr;
  return &sprites[static_cast<std::size_t>(number) - 1];
}

}  // namespace configuration

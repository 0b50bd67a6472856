/*
 * Checks a skin's files before packaging and reports each problem with its file, line, section and
 * key, and what the client would do. CheckSkin builds one SkinChecker over a reader callback, and
 * Run reads config/cg.txt into a LauncherConfig and runs the checks in a fixed order. Each check
 * appends Diagnostic records to one list, which Run moves out at the end. CheckImages has to run
 * before CheckLinks and CheckSprites, because it keeps the decoded background and sprite sheet
 * that their bounds checks compare against. When either image is missing, the bounds checks that
 * need it are skipped.
 */
#include "tools/SkinChecker.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "app/StartupMessages.h"
#include "configuration/LauncherConfig.h"
#include "package/Bitmap.h"
#include "package/PngDecoder.h"

namespace pack {

namespace {

using Bytes = std::vector<std::uint8_t>;
using configuration::KeySchema;
using configuration::KeyType;
using configuration::LauncherConfig;
using configuration::SectionSchema;

// Both the path read through the reader and the file name shown in every diagnostic about the
// configuration.
constexpr const char* kIni = "config/cg.txt";

// Only A-Z change, so section and key names compare without regard to ASCII case.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

class SkinChecker {
 public:
  explicit SkinChecker(const SkinReader& read) : read_(read) {}

  // A missing configuration is the one case that stops the checks early, since nothing else can be
  // checked. After that every check runs, even when earlier ones reported errors.
  std::vector<Diagnostic> Run() {
    Bytes ini;
    if (!read_(kIni, ini)) {
      const auto shown = app::StartupMessageFor(configuration::Failure::kItemUnreadable);
      Report(true, kIni, 0, "", "", "missing: the client shows \"" + std::string(shown->text) + "\" and does not start");
      return std::move(diagnostics_);
    }
    // The byte-order mark test reads the raw bytes, and the checks below read config_'s fields
    // whether ReadConfig succeeded or not.
    config_.Load(reinterpret_cast<const char*>(ini.data()), static_cast<long long>(ini.size()));
    if (BomHidesHeader(ini)) {
      Report(false, kIni, 1, "", "",
             "a byte-order mark stands before the first section header, which is then not recognised");
    }
    if (!config_.ReadConfig()) {
      // This is an error, but the remaining checks still run and can report more.
      ReportKey(true, "global", "linkCount", "below 1: the client ends at start without a message");
    }
    CheckImages();
    CheckLinks();
    CheckSprites();
    CheckGameButtons();
    CheckMenus();
    CheckTexts();
    CheckNumbers();
    CheckSections();
    if (config_.gameheader.empty()) {
      ReportKey(true, "global", "gameheader", "empty: the launcher matches no address with it, so the game never starts");
    }
    return std::move(diagnostics_);
  }

 private:
  // The dialect reads a first line of BOM and "[global]" as no header at all.
  static bool BomHidesHeader(const Bytes& ini) {
    std::string_view text(reinterpret_cast<const char*>(ini.data()), ini.size());
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Leading spaces and tabs are skipped, then the UTF-8 byte-order mark followed directly by '['
    // is what hides the header.
    return text.starts_with("\xEF\xBB\xBF[");
  }

  void Report(bool error, const std::string& file, int line, const std::string& section, const std::string& key,
              const std::string& message) {
    // A line of 0 means no line is known; FormatDiagnostic then leaves the number out.
    diagnostics_.push_back({error, file, line, section, key, message});
  }

  // The line of the key's occurrence that counts; its section's header line when the key is
  // absent; 0 when the section is absent too.
  int KeyLine(const std::string& section, const std::string& key) const {
    const int line = config_.KeyLine(section.c_str(), key.c_str());
    // Falls back to the section's header line, and to 0 when SectionLine finds no section either.
    return line != 0 ? line : config_.SectionLine(section.c_str());
  }

  void ReportKey(bool error, const std::string& section, const std::string& key, const std::string& message) {
    Report(error, kIni, KeyLine(section, key), section, key, message);
  }

  // A section counts as given when its header has a line number, i.e. the file actually contains
  // it.
  bool SectionGiven(const std::string& section) const { return config_.SectionLine(section.c_str()) != 0; }

  // Reads and decodes a PNG item; reports a missing or undecodable one.
  std::optional<package::Bitmap> Png(const std::string& item, const std::string& section, const std::string& key,
                                     const std::string& purpose) {
    Bytes bytes;
    package::Bitmap bitmap;
    // With no section, the diagnostic names the image file itself and has no line. With a section,
    // it points at the configuration key that asked for the image and names the image in the
    // message, e.g. "[link3] type: config/3_n.png missing (...)".
    const int line = section.empty() ? 0 : KeyLine(section, key);
    const std::string file = section.empty() ? item : std::string(kIni);
    if (!read_(item, bytes)) {
      Report(true, file, line, section, key, (section.empty() ? "" : item + " ") + "missing (" + purpose + ")");
      return std::nullopt;
    }
    if (!package::DecodePngBitmap(bytes.data(), bytes.size(), bitmap)) {
      Report(true, file, line, section, key, (section.empty() ? "" : item + " ") + "is no readable PNG (" + purpose + ")");
      return std::nullopt;
    }
    return bitmap;
  }

  void CheckImages() {
    // The background and sheet are kept for the bounds checks that follow; the logo is only
    // checked that it reads and decodes.
    background_ = Png("config/main1.png", "", "", "the launcher background; the client does not start");
    sheet_ = Png("config/style.png", "", "", "the game window's sprite sheet; the game window stays empty");
    Png("config/logo.png", "", "", "the title-strip logo; the game window stops setting up");
  }

  void CheckLinks() {
    std::size_t absent = 0;
    // Links are numbered from 1 in section names. A link whose section is absent is only counted,
    // so it gets one summary line instead of a line each.
    for (std::size_t i = 0; i < config_.links.size(); ++i) {
      const configuration::LinkDef& link = config_.links[i];
      const std::string n = std::to_string(i + 1);
      const std::string section = "link" + n;
      if (!SectionGiven(section)) {
        ++absent;
        continue;
      }
      // Types 1 to 3 are image buttons with a normal and a pressed image. Bounds use the normal
      // image's size, e.g. x 700 with a 120-wide image on an 800-wide background ends at 820 and
      // is reported.
      if (link.type >= 1 && link.type <= 3) {
        const std::string purpose = "the launcher stops building its buttons at this link";
        const auto normal = Png("config/" + n + "_n.png", section, "type", purpose);
        Png("config/" + n + "_d.png", section, "type", purpose);
        // When either image failed to decode, that image was already reported and the bounds are
        // not checked.
        if (normal && background_ &&
            (link.x < 0 || link.y < 0 || link.x + normal->Width() > background_->Width() ||
             link.y + normal->Height() > background_->Height())) {
          ReportKey(false, section, "x", "the button reaches outside main1.png");
        }
      } else if (link.type == 4) {
        if (link.width <= 0 || link.height <= 0) ReportKey(false, section, "width", "the web area has no size");
        if (background_ && (link.x < 0 || link.y < 0 || link.x + link.width > background_->Width() ||
                            link.y + link.height > background_->Height())) {
          ReportKey(false, section, "x", "the web area reaches outside main1.png");
        }
      } else {
        ReportKey(false, section, "type", "type " + std::to_string(link.type) + " creates nothing in the launcher");
      }
    }
    ReportAbsentSections(absent, "linkCount", "link", "they create nothing");
  }

  // Sections that a count asks for and the file lacks give records of defaults: one line
  // for all of them.
  void ReportAbsentSections(std::size_t absent, const char* countKey, const char* prefix, const char* effect) {
    // One line for every absent section. Example: linkCount 5 with no [link2] and no [link4] gives
    // "2 of the [linkN] sections it asks for are missing" at the line of linkCount.
    if (absent == 0) return;
    ReportKey(false, "global", countKey,
              std::to_string(absent) + " of the [" + prefix + "N] sections it asks for are missing; " + effect);
  }

  // Whether a rectangle lies inside the sheet; 64-bit sums, since the numbers are any int.
  bool InsideSheet(long long x, long long y, long long w, long long h) const {
    // Dereferences sheet_, so it is only called after CheckSprites returns early when the sheet is
    // missing.
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= sheet_->Width() && y + h <= sheet_->Height();
  }

  std::string NamesNoSprite() const {
    return "names no sprite (picCount is " + std::to_string(config_.sprites.size()) + ")";
  }

  void CheckSprites() {
    // Collects the sprite numbers that something uses. An edge image naming no sprite is an error
    // here, while a button naming no sprite is left for CheckGameButtons to report.
    std::set<int> edgeSprites, buttonSprites;
    for (std::size_t k = 0; k < config_.edgeImages.size(); ++k) {
      const int number = config_.edgeImages[k];
      const std::string key = "edgeImage" + std::to_string(k + 1);
      if (config_.Sprite(number) == nullptr) ReportKey(true, "global", key, std::to_string(number) + " " + NamesNoSprite());
      else edgeSprites.insert(number);
    }
    for (const configuration::GameButtonDef& button : config_.gameButtons) {
      if (config_.Sprite(button.image) != nullptr) buttonSprites.insert(button.image);
    }
    // The numbers above are gathered even without a sheet; only the rectangle checks need it.
    if (!sheet_) return;
    const std::string sheetSize =
        "style.png is " + std::to_string(sheet_->Width()) + " x " + std::to_string(sheet_->Height());
    for (std::size_t i = 0; i < config_.sprites.size(); ++i) {
      const configuration::SpriteDef& s = config_.sprites[i];
      const int number = static_cast<int>(i + 1);
      const std::string section = "gamePic" + std::to_string(number);
      // The use decides the severity: a rectangle outside the sheet is an error for a used sprite
      // and a warning for one that is only given.
      const bool used = edgeSprites.count(number) || buttonSprites.count(number);
      // A sprite that nothing uses matters only when the file gives it.
      if (!used && !SectionGiven(section)) continue;
      const std::string rect = "(" + std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.width) +
                               "," + std::to_string(s.height) + ")";
      if (!InsideSheet(s.x, s.y, s.width, s.height)) {
        ReportKey(used, section, "x", "rectangle " + rect + " reaches outside the sheet (" + sheetSize + ")");
        continue;
      }
      // Only button sprites need the two extra frames below the first.
      if (!buttonSprites.count(number)) continue;
      // Button sprites are columns of three frames: normal, pressed, hover.
      for (long long k = 1; k < 3; ++k) {
        // Frame k+1 starts at y + k * (height + interval). Example y 10, height 20, interval 2:
        // frames at 10, 32 and 54. On a sheet 70 high the third ends at 74, so "button frame 3 at
        // y 54" is reported and the loop stops.
        const long long y = s.y + k * (static_cast<long long>(s.height) + s.interval);
        if (!InsideSheet(s.x, y, s.width, s.height)) {
          ReportKey(true, section, "interval",
                    "button frame " + std::to_string(k + 1) + " at y " + std::to_string(y) +
                        " reaches outside the sheet (" + sheetSize + ")");
          break;
        }
      }
    }
  }

  void CheckGameButtons() {
    std::size_t absent = 0;
    for (std::size_t i = 0; i < config_.gameButtons.size(); ++i) {
      const configuration::GameButtonDef& b = config_.gameButtons[i];
      const std::string section = "gamebutton" + std::to_string(i + 1);
      if (!SectionGiven(section)) {
        ++absent;
        continue;
      }
      // Reported here per button, with the section and key, since CheckSprites skips buttons whose
      // image names no sprite.
      if (config_.Sprite(b.image) == nullptr) ReportKey(true, section, "image", NamesNoSprite());
      // Types outside 1 to 12 are only a warning.
      if (b.type < 1 || b.type > 12) ReportKey(false, section, "type", "type " + std::to_string(b.type) + " does nothing");
      CheckShortCut(section, b.shortCut);
    }
    ReportAbsentSections(absent, "gameButtonCount", "gamebutton", "they make no buttons");
  }

  void CheckMenus() {
    std::size_t absent = 0;
    for (std::size_t i = 0; i < config_.menus.size(); ++i) {
      const configuration::MenuDef& m = config_.menus[i];
      const std::string section = "menu" + std::to_string(i + 1);
      if (!SectionGiven(section)) {
        ++absent;
        continue;
      }
      // Types outside 1 to 4 are only a warning.
      if (m.type < 1 || m.type > 4) ReportKey(false, section, "type", "type " + std::to_string(m.type) + " does nothing");
      CheckShortCut(section, m.shortCut);
      // The version entry's text is built in a 64-byte field.
      const char* title = config_.GetValue(section.c_str(), "title", "");
      // Counts the title and version as given, so the total must stay at 63 bytes or fewer.
      // Example: a 60-byte title with version "1.2.3" makes 65, which is reported.
      if (m.type == configuration::kMenuVersion && std::strlen(title) + config_.version.size() > 63) {
        ReportKey(true, section, "title", "title and version together are longer than 63 bytes and are cut");
      }
    }
    ReportAbsentSections(absent, "menuCount", "menu", "they show as empty menu entries");
    // A settings button whose image names no sprite does not count, so a menu reachable only
    // through it is still reported.
    const bool hasSettings = std::any_of(config_.gameButtons.begin(), config_.gameButtons.end(), [this](const auto& b) {
      return b.type == configuration::kButtonSettings && config_.Sprite(b.image) != nullptr;
    });
    if (!config_.menus.empty() && !hasSettings) {
      ReportKey(false, "global", "menuCount", "there is no settings button (type 11) to open the menu");
    }
  }

  void CheckShortCut(const std::string& section, int shortCut) {
    // 0 and every value from 1 to 12 except 10 pass without a report.
    if (shortCut == 10) ReportKey(false, section, "shortCut", "F10 is a system key and never runs a binding");
    else if (shortCut < 0 || shortCut > 12) ReportKey(false, section, "shortCut", "binds no function key (1 to 12)");
  }

  // The kind of a section the client reads, or null: [global], and the numbered sections up
  // to the number read.
  const SectionSchema* KindOf(std::string_view name, std::string* notRead) const {
    // [global] has no countKey and matches its name ignoring case. A numbered kind matches through
    // SectionNumber, where 0 means no match, and is read only up to its count, e.g. [link7] with 5
    // links read gives "not read (linkCount is 5)".
    for (const SectionSchema& kind : LauncherConfig::Schema()) {
      if (kind.countKey == nullptr) {
        if (LowerAscii(name) == LowerAscii(kind.prefix)) return &kind;
        continue;
      }
      const int number = configuration::SectionNumber(name, kind.prefix);
      if (number == 0) continue;
      const std::size_t count = kind.recordsRead(config_);
      if (static_cast<std::size_t>(number) > count) {
        *notRead = std::string("not read (") + kind.countKey + " is " + std::to_string(count) + ")";
        return nullptr;
      }
      return &kind;
    }
    *notRead = "not a section the client reads";
    return nullptr;
  }

  static bool Knows(const SectionSchema& kind, std::string_view key) {
    // Names are compared in lower case, so "LinkCount" and "linkcount" are the same key.
    return std::any_of(kind.keys.begin(), kind.keys.end(),
                       [&](const KeySchema& known) { return LowerAscii(known.name) == LowerAscii(key); });
  }

  void CheckSections() {
    for (std::string_view name : config_.SectionNames()) {
      const std::string section(name);
      const std::vector<configuration::IniStore::KeyEntry> keys = config_.Keys(section.c_str());
      // The unnamed section holds the keys written before any header; each of them is reported at
      // its own line.
      if (section.empty()) {
        for (const auto& key : keys) {
          Report(false, kIni, key.line, "", std::string(key.name), "stands before any section header; not read");
        }
        continue;
      }
      std::string notRead;
      const SectionSchema* kind = KindOf(section, &notRead);
      if (kind == nullptr) {
        // A section that is not read is reported once at its header, and its keys are not
        // examined.
        Report(false, kIni, config_.SectionLine(section.c_str()), section, "", notRead);
        continue;
      }
      for (const auto& key : keys) {
        if (!Knows(*kind, key.name)) Report(false, kIni, key.line, section, std::string(key.name), "unknown key");
      }
    }
  }

  // Texts longer than their fields are cut by the client.
  void CheckTexts() {
    // A text field's width counts its terminating byte, so it keeps width - 1 bytes. Example width
    // 32 with a 40-byte value: "40 bytes; the field keeps 31".
    ForEachReadKey([this](const std::string& section, const KeySchema& key, const char* value) {
      if (key.type != KeyType::kText) return;
      const std::size_t length = std::strlen(value);
      if (length > key.width - 1) {
        ReportKey(true, section, key.name,
                  std::to_string(length) + " bytes; the field keeps " + std::to_string(key.width - 1) +
                      " and the rest is cut");
      }
    });
  }

  // Number values that are not plain decimal numbers read as something else.
  void CheckNumbers() {
    ForEachReadKey([this](const std::string& section, const KeySchema& key, const char* value) {
      if (key.type != KeyType::kNumber) return;
      std::string_view text(value);
      while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
      if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
      // One sign after leading blanks, then digits only: "12" and " -3" pass, while "0x10", "12 "
      // and a value of only blanks do not.
      const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!plain) {
        ReportKey(false, section, key.name,
                  "\"" + std::string(value) + "\" is not a number; it reads as " +
                      std::to_string(configuration::ParseConfigInt(value)));
      }
    });
  }

  // Every key the file gives in a section the client reads, [global] first.
  void ForEachReadKey(const std::function<void(const std::string&, const KeySchema&, const char*)>& visit) const {
    // Visits the keys the schema knows, not the keys the file gives, so unknown keys never reach
    // the visitor. The nullptr default tells an absent key from an empty one.
    const auto visitSection = [&](const std::string& section, const std::vector<KeySchema>& keys) {
      for (const KeySchema& key : keys) {
        const char* value = config_.GetValue(section.c_str(), key.name, nullptr);
        if (value != nullptr) visit(section, key, value);
      }
    };
    for (const SectionSchema& kind : LauncherConfig::Schema()) {
      if (kind.countKey == nullptr) {
        visitSection(kind.prefix, kind.keys);
        continue;
      }
      const std::size_t count = kind.recordsRead(config_);
      // Numbered sections are visited from 1 up to the number of records read, even when the file
      // lacks some of them.
      for (std::size_t i = 1; i <= count; ++i) visitSection(kind.prefix + std::to_string(i), kind.keys);
    }
  }

  // Held by reference, so the reader has to outlive the checker; CheckSkin builds and runs it
  // within one expression.
  const SkinReader& read_;
  LauncherConfig config_;
  // Empty when main1.png is missing or does not decode; the link bounds checks are then skipped.
  std::optional<package::Bitmap> background_;
  // Empty when style.png is missing or does not decode; the sprite rectangle checks are then
  // skipped.
  std::optional<package::Bitmap> sheet_;
  std::vector<Diagnostic> diagnostics_;
};

}  // namespace

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string text = d.file;
  if (d.line > 0) text += ":" + std::to_string(d.line);
  text += d.error ? ": " : ": warning: ";
  if (!d.section.empty()) text += "[" + d.section + "] ";
  if (!d.key.empty()) text += d.key + ": ";
  return text + d.message;
}

// A fresh checker for each call, so no state carries over from one skin to the next.
std::vector<Diagnostic> CheckSkin(const SkinReader& read) { return SkinChecker(read).Run(); }

}  // namespace pack

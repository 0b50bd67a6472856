// vorrel-pack: builds a branded client (a skin folder zipped and appended to the bare client),
// lists and extracts a client's package, and checks a skin's config/cg.txt and images for
// what would misbehave at run time. Start reading at main().
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "configuration/LauncherConfig.h"
#include "package/Bitmap.h"
#include "package/PackageArchive.h"
#include "package/PackageImages.h"
#include "platform/MessageBox.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: vorrel-pack build SKIN_DIR CLIENT -o OUT   zip SKIN_DIR and append it to a copy of CLIENT\n"
    "       vorrel-pack list FILE                      names and sizes of FILE's package items\n"
    "       vorrel-pack extract FILE DIR               write every package item under DIR\n"
    "       vorrel-pack check SKIN_DIR|FILE            report what in config/cg.txt would misbehave\n";

void Fail(const std::string& message) { std::fprintf(stderr, "vorrel-pack: %s\n", message.c_str()); }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool ReadWholeFile(const fs::path& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Writes the pieces one after the other into a temporary file beside the target and renames
// it over the target, so a failed run never leaves a half-written client.
bool WriteFileAtomically(const fs::path& target, std::initializer_list<std::span<const std::uint8_t>> pieces,
                         mode_t mode) {
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    Fail("cannot create a file in " + directory.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = true;
  for (std::span<const std::uint8_t> piece : pieces) ok = ok && WriteAll(fd, piece.data(), piece.size());
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int saved = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  Fail("cannot write " + target.string() + ": " + std::strerror(ok ? errno : saved));
  ::unlink(temporary.c_str());
  return false;
}

// ---------------------------------------------------------------------------------------------
// build

struct SkinFile {
  fs::path path;
  std::string itemName;  // relative to the skin folder, forward slashes
};

// Regular files of the folder, directories recursed in sorted order. Symbolic links are
// left out: a link could pull any file of the build machine into a shipped client.
void CollectSkinFiles(const fs::path& directory, const std::string& prefix, std::vector<SkinFile>& files) {
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  for (const fs::directory_entry& entry : entries) {
    const std::string name = prefix + entry.path().filename().string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      std::fprintf(stderr, "vorrel-pack: warning: %s is a symbolic link; left out\n", name.c_str());
    } else if (fs::is_directory(status)) {
      CollectSkinFiles(entry.path(), name + "/", files);
    } else if (fs::is_regular_file(status)) {
      files.push_back({entry.path(), name});
    }
  }
}

// Zips the files into a temporary file and returns its bytes. Every item gets the same
// time stamp, so the same skin always gives the same package.
bool ZipSkin(const std::vector<SkinFile>& files, Bytes& zipBytes) {
  char temporary[] = "/tmp/vorrel-pack-XXXXXX";
  const int fd = ::mkstemp(temporary);
  if (fd < 0) {
    Fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
    return false;
  }
  ::close(fd);
  struct Cleanup {
    const char* path;
    ~Cleanup() { ::unlink(path); }
  } cleanup{temporary};

  zipFile zip = zipOpen64(temporary, APPEND_STATUS_CREATE);
  if (zip == nullptr) {
    Fail("cannot create the package");
    return false;
  }
  bool ok = true;
  for (const SkinFile& file : files) {
    Bytes content;
    if (!ReadWholeFile(file.path, content)) {
      Fail("cannot read " + file.path.string());
      ok = false;
      break;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2020;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    info.external_fa = 0644u << 16;
    const int zip64 = content.size() >= 0xFFFFFFFFull ? 1 : 0;
    if (zipOpenNewFileInZip3_64(zip, file.itemName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                zip64) != ZIP_OK ||
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      Fail("cannot add " + file.itemName + " to the package");
      ok = false;
      break;
    }
  }
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  return ok && ReadWholeFile(temporary, zipBytes);
}

int Build(const fs::path& skin, const fs::path& client, const fs::path& out) {
  std::error_code error;
  if (!fs::is_directory(skin, error)) {
    Fail(skin.string() + " is not a folder");
    return kExitFailed;
  }
  Bytes clientBytes;
  if (!ReadWholeFile(client, clientBytes)) {
    Fail("cannot read " + client.string());
    return kExitFailed;
  }
  // Only the executable image of CLIENT is kept, so packing an already branded client
  // replaces its package instead of stacking a second one behind it.
  const std::optional<std::size_t> imageEnd = package::FindExecutableImageEnd(clientBytes);
  if (!imageEnd || *imageEnd > clientBytes.size()) {
    Fail(client.string() + " is not an executable (ELF or PE)");
    return kExitFailed;
  }
  if (*imageEnd < clientBytes.size()) {
    std::fprintf(stderr, "vorrel-pack: note: %s already carries %zu appended bytes; they are replaced\n",
                 client.string().c_str(), clientBytes.size() - *imageEnd);
  }

  std::vector<SkinFile> files;
  try {
    CollectSkinFiles(skin, "", files);
  } catch (const fs::filesystem_error& e) {
    Fail(e.what());
    return kExitFailed;
  }
  const bool hasConfig =
      std::any_of(files.begin(), files.end(), [](const SkinFile& f) { return f.itemName == "config/cg.txt"; });
  if (!hasConfig) {
    std::fprintf(stderr, "vorrel-pack: warning: %s has no config/cg.txt; the client will not start\n",
                 skin.string().c_str());
  }

  Bytes zipBytes;
  if (!ZipSkin(files, zipBytes)) return kExitFailed;

  struct stat clientStat {};
  const mode_t mode = ::stat(client.c_str(), &clientStat) == 0 ? (clientStat.st_mode & 07777) : 0755;
  const std::span<const std::uint8_t> image(clientBytes.data(), *imageEnd);
  if (!WriteFileAtomically(out, {image, zipBytes}, mode)) return kExitFailed;

  // The client must find what was just appended, exactly as it will at start.
  package::PackageArchive archive;
  Bytes probe;
  if (!archive.OpenFile(out.string()) || (hasConfig && !archive.ReadItem("config/cg.txt", probe))) {
    Fail("the written client " + out.string() + " does not find its package");
    return kExitFailed;
  }
  std::printf("%s: %zu items, %zu bytes of package after %zu bytes of client\n", out.string().c_str(), files.size(),
              zipBytes.size(), image.size());
  return kExitOk;
}

// ---------------------------------------------------------------------------------------------
// list and extract

bool OpenPackage(const std::string& file, package::PackageArchive& archive) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    Fail(file + ": no such file");
    return false;
  }
  if (!archive.OpenFile(file)) {
    Fail(file + ": no package found");
    return false;
  }
  return true;
}

bool IsDirectoryEntry(const std::string& name) { return !name.empty() && name.back() == '/'; }

int List(const std::string& file) {
  package::PackageArchive archive;
  if (!OpenPackage(file, archive)) return kExitFailed;
  int status = kExitOk;
  for (const std::string& name : archive.ItemNames()) {
    if (IsDirectoryEntry(name)) {
      std::printf("%10s  %s\n", "-", name.c_str());
      continue;
    }
    Bytes bytes;
    if (archive.ReadItem(name, bytes)) {
      std::printf("%10zu  %s\n", bytes.size(), name.c_str());
    } else {
      std::printf("%10s  %s\n", "damaged", name.c_str());
      status = kExitFailed;
    }
  }
  return status;
}

// An item name that stays inside the target folder: relative, no "..", no empty name. A
// backslash counts as a separator too, since packages are also made on Windows.
bool IsSafeItemName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string_view part =
        std::string_view(name).substr(start, (end == std::string::npos ? name.size() : end) - start);
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return name.find('\0') == std::string::npos;
}

int Extract(const std::string& file, const fs::path& directory) {
  package::PackageArchive archive;
  if (!OpenPackage(file, archive)) return kExitFailed;
  int status = kExitOk;
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) {
    Fail("cannot create " + directory.string() + ": " + error.message());
    return kExitFailed;
  }
  for (const std::string& name : archive.ItemNames()) {
    if (!IsSafeItemName(name)) {
      std::fprintf(stderr, "vorrel-pack: error: %s: item name leaves the target folder; not extracted\n",
                   name.c_str());
      status = kExitFailed;
      continue;
    }
    const fs::path target = directory / name;
    if (IsDirectoryEntry(name)) {
      fs::create_directories(target, error);
      continue;
    }
    Bytes bytes;
    if (!archive.ReadItem(name, bytes)) {
      std::fprintf(stderr, "vorrel-pack: error: %s: damaged item; not extracted\n", name.c_str());
      status = kExitFailed;
      continue;
    }
    fs::create_directories(target.parent_path(), error);
    if (!WriteFileAtomically(target, {bytes}, 0644)) status = kExitFailed;
  }
  return status;
}

// ---------------------------------------------------------------------------------------------
// check

// Where each section header and each key stands in config/cg.txt, found by reading the text
// with the same line rules as the client's INI reader. Names are kept in lower case, as the
// reader compares them.
class IniLineIndex {
 public:
  struct Section {
    std::string name;  // as written
    int headerLine = 0;
    std::map<std::string, std::pair<std::string, int>> keys;  // lower-case name -> (as written, last line)
  };

  explicit IniLineIndex(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    Section* current = &sections_[""];
    int line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      ++line;
      std::size_t end = text.find_first_of("\r\n", at);
      if (end == std::string_view::npos) end = text.size();
      Parse(text.substr(at, end - at), line, current);
      // CR, LF and CR LF each end one line.
      at = end + 1;
      if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
  }

  const std::map<std::string, Section>& Sections() const { return sections_; }
  bool BomHidesHeader() const { return bomHidesHeader_; }

  int SectionLine(const std::string& section) const {
    const auto found = sections_.find(LowerAscii(section));
    return found == sections_.end() ? 0 : found->second.headerLine;
  }
  // The line of the key's last occurrence (the one that counts); its section's header line
  // when the key is absent; 0 when the section is absent too.
  int KeyLine(const std::string& section, const std::string& key) const {
    const auto found = sections_.find(LowerAscii(section));
    if (found == sections_.end()) return 0;
    const auto keyFound = found->second.keys.find(LowerAscii(key));
    return keyFound == found->second.keys.end() ? found->second.headerLine : keyFound->second.second;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  void Parse(std::string_view line, int number, Section*& current) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    line = line.substr(start);
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (number == 1 && line.substr(0, 4) == "\xEF\xBB\xBF[") bomHidesHeader_ = true;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) return;
      std::string_view name = line.substr(1, close - 1);
      while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
      while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
      Section& section = sections_[LowerAscii(name)];
      if (section.headerLine == 0) {
        section.name = std::string(name);
        section.headerLine = number;
      }
      current = &section;
      return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return;
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
    current->keys[LowerAscii(key)] = {std::string(key), number};
  }

  std::map<std::string, Section> sections_;
  bool bomHidesHeader_ = false;
};

// A skin to check: a folder, or the package of a client.
struct SkinSource {
  std::function<bool(const std::string&, Bytes&)> read;
};

class SkinChecker {
 public:
  SkinChecker(const SkinSource& source, std::string label) : source_(source), label_(std::move(label)) {}

  int Run() {
    Bytes ini;
    if (!source_.read(kIni, ini)) {
      Report(true, kIni, 0, "", "", "missing: the client shows \"读取ini文件失败\" and does not start");
      return Finish();
    }
    const std::string text(ini.begin(), ini.end());
    lines_.emplace(text);
    config_.Load(text.data(), static_cast<long long>(text.size()));
    if (lines_->BomHidesHeader()) {
      Report(false, kIni, 1, "", "",
             "a byte-order mark stands before the first section header, which is then not recognised");
    }
    if (!config_.ReadConfig()) {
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
      ReportKey(false, "global", "gameheader", "empty: every launcher address contains it");
    }
    return Finish();
  }

 private:
  static constexpr const char* kIni = "config/cg.txt";

  struct KeyRule {
    const char* name;
    bool number;
    std::size_t width;  // text fields: bytes with the zero byte; 0 for numbers
  };

  void Report(bool error, const std::string& file, int line, const std::string& section, const std::string& key,
              const std::string& message) {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line);
    std::string what;
    if (!section.empty()) what += "[" + section + "] ";
    if (!key.empty()) what += key + ": ";
    std::printf("%s: %s%s%s\n", where.c_str(), error ? "" : "warning: ", what.c_str(), message.c_str());
    (error ? errors_ : warnings_)++;
  }
  void ReportKey(bool error, const std::string& section, const std::string& key, const std::string& message) {
    Report(error, kIni, lines_->KeyLine(section, key), section, key, message);
  }

  int Finish() {
    std::printf("%s: %d error%s, %d warning%s\n", label_.c_str(), errors_, errors_ == 1 ? "" : "s", warnings_,
                warnings_ == 1 ? "" : "s");
    return errors_ > 0 ? kExitFailed : kExitOk;
  }

  // Reads and decodes a PNG item; reports a missing or undecodable one.
  std::optional<package::Bitmap> Png(const std::string& item, const std::string& section, const std::string& key,
                                     const std::string& purpose) {
    Bytes bytes;
    package::Bitmap bitmap;
    const int line = section.empty() ? 0 : lines_->KeyLine(section, key);
    const std::string file = section.empty() ? item : std::string(kIni);
    if (!source_.read(item, bytes)) {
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
    background_ = Png("config/main1.png", "", "", "the launcher background; the client does not start");
    sheet_ = Png("config/style.png", "", "", "the game window's sprite sheet; the game window stays empty");
    const auto logo = Png("config/logo.png", "", "", "the title-strip logo; the game window stops setting up");
    (void)logo;
  }

  void CheckLinks() {
    std::size_t absent = 0;
    for (std::size_t i = 0; i < config_.links.size(); ++i) {
      const configuration::LinkDef& link = config_.links[i];
      const std::string n = std::to_string(i + 1);
      const std::string section = "link" + n;
      if (lines_->SectionLine(section) == 0) {
        ++absent;
        continue;
      }
      if (link.type >= 1 && link.type <= 3) {
        const std::string purpose = "the launcher stops building its buttons at this link";
        const auto normal = Png("config/" + n + "_n.png", section, "type", purpose);
        Png("config/" + n + "_d.png", section, "type", purpose);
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
    if (absent == 0) return;
    ReportKey(false, "global", countKey,
              std::to_string(absent) + " of the [" + prefix + "N] sections it asks for are missing; " + effect);
  }

  // Whether a rectangle lies inside the sheet; 64-bit sums, since the numbers are any int.
  bool InsideSheet(long long x, long long y, long long w, long long h) const {
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= sheet_->Width() && y + h <= sheet_->Height();
  }

  std::string NamesNoSprite() const {
    return "names no sprite (picCount is " + std::to_string(config_.sprites.size()) + ")";
  }

  void CheckSprites() {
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
    if (!sheet_) return;
    const std::string sheetSize =
        "style.png is " + std::to_string(sheet_->Width()) + " x " + std::to_string(sheet_->Height());
    for (std::size_t i = 0; i < config_.sprites.size(); ++i) {
      const configuration::SpriteDef& s = config_.sprites[i];
      const int number = static_cast<int>(i + 1);
      const std::string section = "gamePic" + std::to_string(number);
      const bool used = edgeSprites.count(number) || buttonSprites.count(number);
      // A sprite that nothing uses matters only when the file gives it.
      if (!used && lines_->SectionLine(section) == 0) continue;
      const std::string rect = "(" + std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.width) +
                               "," + std::to_string(s.height) + ")";
      if (!InsideSheet(s.x, s.y, s.width, s.height)) {
        ReportKey(used, section, "x", "rectangle " + rect + " reaches outside the sheet (" + sheetSize + ")");
        continue;
      }
      if (!buttonSprites.count(number)) continue;
      // Button sprites are columns of three frames: normal, pressed, hover.
      for (long long k = 1; k < 3; ++k) {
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
      if (lines_->SectionLine(section) == 0) {
        ++absent;
        continue;
      }
      if (config_.Sprite(b.image) == nullptr) ReportKey(true, section, "image", NamesNoSprite());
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
      if (lines_->SectionLine(section) == 0) {
        ++absent;
        continue;
      }
      if (m.type < 1 || m.type > 4) ReportKey(false, section, "type", "type " + std::to_string(m.type) + " does nothing");
      CheckShortCut(section, m.shortCut);
      // The version entry's text is built in a 64-byte field.
      const char* title = config_.GetValue(section.c_str(), "title", "");
      if (m.type == configuration::kMenuVersion && std::strlen(title) + config_.version.size() > 63) {
        ReportKey(true, section, "title", "title and version together are longer than 63 bytes and are cut");
      }
    }
    ReportAbsentSections(absent, "menuCount", "menu", "they show as empty menu entries");
    const bool hasSettings = std::any_of(config_.gameButtons.begin(), config_.gameButtons.end(), [this](const auto& b) {
      return b.type == configuration::kButtonSettings && config_.Sprite(b.image) != nullptr;
    });
    if (!config_.menus.empty() && !hasSettings) {
      ReportKey(false, "global", "menuCount", "there is no settings button (type 11) to open the menu");
    }
  }

  void CheckShortCut(const std::string& section, int shortCut) {
    if (shortCut == 10) ReportKey(false, section, "shortCut", "F10 is a system key and never runs a binding");
    else if (shortCut < 0 || shortCut > 12) ReportKey(false, section, "shortCut", "binds no function key (1 to 12)");
  }

  static const std::vector<KeyRule>& GlobalKeys() {
    static const std::vector<KeyRule> keys = {
        {"gameheader", false, 64},      {"linkCount", true, 0},        {"left", true, 0},
        {"right", true, 0},             {"top", true, 0},              {"bottom", true, 0},
        {"topLeftImage", true, 0},      {"topRightImage", true, 0},    {"bottomLeftImage", true, 0},
        {"bottomRight", true, 0},       {"topImage", true, 0},         {"leftImage", true, 0},
        {"htmlHeadHeight", true, 0},    {"minGameWidth", true, 0},     {"minGameHeight", true, 0},
        {"edgeImage1", true, 0},        {"edgeImage2", true, 0},       {"edgeImage3", true, 0},
        {"edgeImage4", true, 0},        {"edgeImage5", true, 0},       {"edgeImage6", true, 0},
        {"edgeImage7", true, 0},        {"edgeImage8", true, 0},       {"titleColor", true, 0},
        {"loginCenterColor", true, 0},  {"title", false, 128},         {"firstUrl", false, 128},
        {"notityTitle", false, 64},     {"notifyCloseTitle", false, 64}, {"initname", false, 64},
        {"from", false, 64},            {"clearFlashTitle", false, 64}, {"clearFlashMsg", false, 128},
        {"closeMsg", false, 64},        {"versionUrl", false, 128},    {"exeUrl", false, 128},
        {"server", false, 64},          {"version", false, 64},        {"port", true, 0},
        {"menuCount", true, 0},         {"logx", true, 0},             {"logy", true, 0},
        {"titlex", true, 0},            {"titley", true, 0},           {"titleWidth", true, 0},
        {"titleHeight", true, 0},       {"force", true, 0},            {"picCount", true, 0},
        {"gameButtonCount", true, 0},
        // Carried by shipped files and read by nothing.
        {"delay", false, 0},            {"VoZaru", false, 0},
    };
    return keys;
  }
  static const std::vector<KeyRule>& LinkKeys() {
    static const std::vector<KeyRule> keys = {{"url", false, configuration::LinkDef::kUrlWidth},
                                              {"x", true, 0},     {"y", true, 0},
                                              {"width", true, 0}, {"height", true, 0},
                                              {"type", true, 0}};
    return keys;
  }
  static const std::vector<KeyRule>& SpriteKeys() {
    static const std::vector<KeyRule> keys = {{"x", true, 0},        {"y", true, 0},        {"width", true, 0},
                                              {"height", true, 0},   {"interval", true, 0}, {"count", true, 0}};
    return keys;
  }
  static const std::vector<KeyRule>& ButtonKeys() {
    using configuration::GameButtonDef;
    static const std::vector<KeyRule> keys = {
        {"x", true, 0},        {"y", true, 0},        {"type", true, 0},
        {"image", true, 0},    {"color", true, 0},    {"shortCut", true, 0},
        {"title", false, GameButtonDef::kTitleWidth}, {"url", false, GameButtonDef::kUrlWidth},
        {"tips", false, GameButtonDef::kTipsWidth}};
    return keys;
  }
  static const std::vector<KeyRule>& MenuKeys() {
    static const std::vector<KeyRule> keys = {
        {"title", false, configuration::MenuDef::kTitleWidth}, {"type", true, 0}, {"shortCut", true, 0}};
    return keys;
  }

  // The rules of a section that the client reads, or null: [global], and the numbered
  // sections up to their counts.
  const std::vector<KeyRule>* RulesOf(const std::string& lowerName, std::string* notRead) const {
    if (lowerName == "global") return &GlobalKeys();
    const struct {
      const char* prefix;
      std::size_t count;
      const char* countKey;
      const std::vector<KeyRule>& rules;
    } kinds[] = {{"link", config_.links.size(), "linkCount", LinkKeys()},
                 {"gamepic", config_.sprites.size(), "picCount", SpriteKeys()},
                 {"gamebutton", config_.gameButtons.size(), "gameButtonCount", ButtonKeys()},
                 {"menu", config_.menus.size(), "menuCount", MenuKeys()}};
    for (const auto& kind : kinds) {
      const std::string_view prefix = kind.prefix;
      if (lowerName.size() <= prefix.size() || lowerName.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string digits = lowerName.substr(prefix.size());
      if (digits.size() > 5 || digits[0] == '0' ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      if (std::stoul(digits) > kind.count) {
        *notRead = std::string("not read (") + kind.countKey + " is " + std::to_string(kind.count) + ")";
        return nullptr;
      }
      return &kind.rules;
    }
    *notRead = "not a section the client reads";
    return nullptr;
  }

  static const KeyRule* FindRule(const std::vector<KeyRule>& rules, const std::string& lowerKey) {
    for (const KeyRule& rule : rules)
      if (LowerAscii(rule.name) == lowerKey) return &rule;
    return nullptr;
  }

  void CheckSections() {
    for (const auto& [lowerName, section] : lines_->Sections()) {
      if (lowerName.empty()) {
        for (const auto& [lowerKey, key] : section.keys) {
          Report(false, kIni, key.second, "", key.first, "stands before any section header; not read");
        }
        continue;
      }
      std::string notRead;
      const std::vector<KeyRule>* rules = RulesOf(lowerName, &notRead);
      if (rules == nullptr) {
        Report(false, kIni, section.headerLine, section.name, "", notRead);
        continue;
      }
      for (const auto& [lowerKey, key] : section.keys) {
        if (FindRule(*rules, lowerKey) == nullptr) Report(false, kIni, key.second, section.name, key.first, "unknown key");
      }
    }
  }

  // Texts longer than their fields are cut by the client.
  void CheckTexts() {
    ForEachReadKey([this](const std::string& section, const KeyRule& rule, const char* value) {
      if (rule.number || rule.width == 0) return;
      const std::size_t length = std::strlen(value);
      if (length > rule.width - 1) {
        ReportKey(true, section, rule.name,
                  std::to_string(length) + " bytes; the field keeps " + std::to_string(rule.width - 1) +
                      " and the rest is cut");
      }
    });
  }

  // Number values that are not plain decimal numbers read as something else.
  void CheckNumbers() {
    ForEachReadKey([this](const std::string& section, const KeyRule& rule, const char* value) {
      if (!rule.number) return;
      std::string_view text(value);
      while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
      if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
      const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!plain) {
        ReportKey(false, section, rule.name,
                  "\"" + std::string(value) + "\" is not a number; it reads as " +
                      std::to_string(configuration::ParseConfigInt(value)));
      }
    });
  }

  void ForEachReadKey(const std::function<void(const std::string&, const KeyRule&, const char*)>& visit) const {
    const auto visitSection = [&](const std::string& section, const std::vector<KeyRule>& rules) {
      for (const KeyRule& rule : rules) {
        const char* value = config_.GetValue(section.c_str(), rule.name, nullptr);
        if (value != nullptr) visit(section, rule, value);
      }
    };
    visitSection("global", GlobalKeys());
    for (std::size_t i = 1; i <= config_.links.size(); ++i) visitSection("link" + std::to_string(i), LinkKeys());
    for (std::size_t i = 1; i <= config_.sprites.size(); ++i) visitSection("gamePic" + std::to_string(i), SpriteKeys());
    for (std::size_t i = 1; i <= config_.gameButtons.size(); ++i)
      visitSection("gamebutton" + std::to_string(i), ButtonKeys());
    for (std::size_t i = 1; i <= config_.menus.size(); ++i) visitSection("menu" + std::to_string(i), MenuKeys());
  }

  const SkinSource& source_;
  std::string label_;
  configuration::LauncherConfig config_;
  std::optional<IniLineIndex> lines_;
  std::optional<package::Bitmap> background_;
  std::optional<package::Bitmap> sheet_;
  int errors_ = 0;
  int warnings_ = 0;
};

int Check(const std::string& target) {
  std::error_code error;
  if (fs::is_directory(target, error)) {
    const fs::path root(target);
    const SkinSource source{[root](const std::string& item, Bytes& bytes) {
      std::error_code e;
      return fs::is_regular_file(root / item, e) && ReadWholeFile(root / item, bytes);
    }};
    return SkinChecker(source, target).Run();
  }
  package::PackageArchive archive;
  if (!OpenPackage(target, archive)) return kExitFailed;
  const SkinSource source{[&archive](const std::string& item, Bytes& bytes) { return archive.ReadItem(item, bytes); }};
  return SkinChecker(source, target).Run();
}

}  // namespace

int main(int argc, char** argv) {
  // The package and configuration code tell the user through message boxes; here they go to
  // stderr, so no window ever opens.
  platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
    std::fprintf(stderr, "vorrel-pack: %s: %s\n", request.caption.c_str(), request.text.c_str());
    return (request.type & platform::MB_OKCANCEL) ? platform::IDCANCEL : platform::IDOK;
  });

  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string command = args.empty() ? "" : args[0];
  if (command == "build" && args.size() == 5 && args[3] == "-o") return Build(args[1], args[2], args[4]);
  if (command == "list" && args.size() == 2) return List(args[1]);
  if (command == "extract" && args.size() == 3) return Extract(args[1], args[2]);
  if (command == "check" && args.size() == 2) return Check(args[1]);
  if (command == "-h" || command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// vorrel-pack: builds a branded client (a skin folder zipped and appended to the bare client),
// lists and extracts a client's package, checks a skin's config/cg.txt and images for what
// would misbehave at run time, and makes a Debian package of a branded client. Start reading
// at main().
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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/StartupMessages.h"
#include "configuration/LauncherConfig.h"
#include "package/PackageArchive.h"
#include "tools/DebWriter.h"
#include "tools/SkinChecker.h"
#include "vorrel/Version.h"

namespace pack {
// The bare client's Debian dependencies and the build machine's architecture, derived when
// the client was built (cmake/ClientDepends.cmake).
extern const char kClientDepends[];
// Empty when the client was built without dpkg; Deb refuses to make a package then, since it has
// no dependencies to declare.
extern const char kClientArchitecture[];
}  // namespace pack

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Exit status of main: kExitOk on success, kExitFailed when a command ran and failed, and
// kExitUsage for bad arguments and for deb fields that fail validation.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Printed to stdout when help is asked for and to stderr after any unrecognised command line.
constexpr const char* kUsage =
    "usage: vorrel-pack build SKIN_DIR CLIENT -o OUT   zip SKIN_DIR and append it to a copy of CLIENT\n"
    "       vorrel-pack list FILE                      names and sizes of FILE's package items\n"
    "       vorrel-pack extract FILE DIR               write every package item under DIR\n"
    "       vorrel-pack check SKIN_DIR|FILE            report what in config/cg.txt would misbehave\n"
    "       vorrel-pack deb SKIN_DIR|FILE -o OUT.deb [--name NAME] [--version V] [--maintainer \"NAME <ADDRESS>\"]\n"
    "                                                  [--client BARE_CLIENT]\n"
    "                                                  a Debian package of the branded client\n"
    "       vorrel-pack --version\n";

// Only prints; each caller returns its own failure value right after.
void Fail(const std::string& message) { std::fprintf(stderr, "vorrel-pack: %s\n", message.c_str()); }

// A file shorter than four bytes fails the read and counts as not ELF.
bool IsElfFile(const std::string& file) {
  char magic[4] = {};
  std::ifstream in(file, std::ios::binary);
  return in.read(magic, sizeof magic) && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// Opens the package of a client file; a failure the client itself would tell its user is
// printed in the client's words first.
package::Result OpenClientPackage(package::PackageArchive& archive, const std::string& file) {
  // StartupMessageFor yields a message only for failures the client itself would show its user.
  const package::Result opened = archive.OpenFile(file);
  if (const auto message = app::StartupMessageFor(opened.failure)) {
    const std::string caption(message->caption), text(message->text);
    std::fprintf(stderr, "vorrel-pack: %s: %s\n", caption.c_str(), text.c_str());
  }
  // The stripping hint is given only for ELF files, so a PE client with nothing appended gets no
  // hint.
  if (opened.failure == package::Failure::kNothingAppended && IsElfFile(file)) {
    std::fprintf(stderr,
                 "vorrel-pack: %s is an executable with nothing appended: if it was a branded client, its package "
                 "may have been removed by stripping (strip, dh_strip, install -s); pack it again and do not strip "
                 "it\n",
                 file.c_str());
  }
  // Callers test the result directly, so a Result that converts to false means no package was
  // opened.
  return opened;
}

// Replaces the contents of bytes; an empty file yields empty bytes and true, while a file that
// cannot be opened or a read error yields false.
bool ReadWholeFile(const fs::path& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// write may accept fewer bytes than asked, so the loop advances by what was written; an
// interrupted call is retried, and a zero size returns true without writing.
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

// Writes what produce hands to its writer into a temporary file beside the target and renames
// it over the target, so a failed run never leaves a half-written file.
using PieceWriter = std::function<bool(std::span<const std::uint8_t>)>;
// The producer calls the writer once per piece, in order; the result is true only if production,
// every write, the mode change, the flush, the close and the rename all succeeded.
bool WriteStreamAtomically(const fs::path& target, const std::function<bool(const PieceWriter&)>& produce,
                           mode_t mode) {
  // A bare file name has no parent path, so the temporary file goes into the current folder, which
  // keeps the final rename on the target's file system.
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name such as ".out.XXXXXX"; mkstemp needs the trailing six X's and rewrites them in
  // place, which is why the string's own buffer is passed.
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    Fail("cannot create a file in " + directory.string() + ": " + std::strerror(errno));
    return false;
  }
  bool written = true;
  // After the first failed write, written stays false, later pieces are skipped, and the writer
  // returns false so the producer can stop early.
  const bool produced = produce([&](std::span<const std::uint8_t> piece) {
    written = written && WriteAll(fd, piece.data(), piece.size());
    return written;
  });
  // mkstemp creates the file as 0600, so fchmod sets the wanted mode; fsync runs before the rename
  // so the renamed file already holds its data.
  bool ok = produced && written && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // Saved before close, which could overwrite errno with an unrelated value.
  const int saved = errno;
  // The descriptor is closed whether or not the earlier steps succeeded.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  // A producer that failed has said why itself.
  if (!produced && written) {
    ::unlink(temporary.c_str());
    return false;
  }
  // When ok is still true, only the rename failed and errno is its own; otherwise the errno saved
  // before close explains the earlier failure.
  Fail("cannot write " + target.string() + ": " + std::strerror(ok ? errno : saved));
  ::unlink(temporary.c_str());
  return false;
}

// Pieces are written back to back; Build, for example, passes the executable image and then the
// zip.
bool WriteFileAtomically(const fs::path& target, std::initializer_list<std::span<const std::uint8_t>> pieces,
                         mode_t mode) {
  return WriteStreamAtomically(
      target,
      [pieces](const PieceWriter& write) {
        for (std::span<const std::uint8_t> piece : pieces)
          if (!write(piece)) return false;
        return true;
      },
      mode);
}

// ---------------------------------------------------------------------------------------------
// build

struct SkinFile {
  // The file on disk, read when the skin is zipped.
  fs::path path;
  std::string itemName;  // relative to the skin folder, forward slashes
};

// Regular files of the folder, directories recursed in sorted order. Symbolic links are
// left out: a link could pull any file of the build machine into a shipped client.
void CollectSkinFiles(const fs::path& directory, const std::string& prefix, std::vector<SkinFile>& files) {
  // Entries are gathered first because directory_iterator gives no defined order.
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) entries.push_back(entry);
  // Sorted by the bytes of the file name, so the same folder always yields the same item order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  for (const fs::directory_entry& entry : entries) {
    const std::string name = prefix + entry.path().filename().string();
    // symlink_status looks at the link itself rather than what it points to.
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      std::fprintf(stderr, "vorrel-pack: warning: %s is a symbolic link; left out\n", name.c_str());
    } else if (fs::is_directory(status)) {
      // Items under a subfolder get its name and a forward slash as prefix, e.g. "config/cg.txt".
      CollectSkinFiles(entry.path(), name + "/", files);
    } else if (fs::is_regular_file(status)) {
      files.push_back({entry.path(), name});
    }
  }
}

// Zips the files into a temporary file and returns its bytes. Every item gets the same
// time stamp, so the same skin always gives the same package.
bool ZipSkin(const std::vector<SkinFile>& files, Bytes& zipBytes) {
  // Only a unique name is needed here: the file is closed at once, and zipOpen64 reopens it by
  // that name.
  char temporary[] = "/tmp/vorrel-pack-XXXXXX";
  const int fd = ::mkstemp(temporary);
  if (fd < 0) {
    Fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
    return false;
  }
  ::close(fd);
  // Unlinks the temporary zip on every return path, including after its bytes have been read back.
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
    // Value-initialised so every field not set below is zero.
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2020;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    // The upper 16 bits of the external attributes hold the Unix mode, so unpacking tools give
    // each item rw-r--r--.
    info.external_fa = 0644u << 16;
    // The zip64 extension is requested only for items of 4 GiB or more; smaller items keep plain
    // headers.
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
  // Called even after a failed item so the handle is released; a failed close fails the whole
  // package.
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  // The temporary file is read back only when every step succeeded.
  return ok && ReadWholeFile(temporary, zipBytes);
}

// Deb passes report as false so that only its own summary line is printed.
int Build(const fs::path& skin, const fs::path& client, const fs::path& out, bool report = true) {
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
  // The image end must lie inside the file; past the end it cannot be an image of this file.
  if (!imageEnd || *imageEnd > clientBytes.size()) {
    Fail(client.string() + " is not an executable (ELF or PE)");
    return kExitFailed;
  }
  // For example, a 1000-byte image in a 1500-byte file is noted as carrying 500 appended bytes,
  // which are dropped.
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
  // A missing config/cg.txt only warns; the client is still built.
  const bool hasConfig =
      std::any_of(files.begin(), files.end(), [](const SkinFile& f) { return f.itemName == "config/cg.txt"; });
  if (!hasConfig) {
    std::fprintf(stderr, "vorrel-pack: warning: %s has no config/cg.txt; the client will not start\n",
                 skin.string().c_str());
  }

  Bytes zipBytes;
  if (!ZipSkin(files, zipBytes)) return kExitFailed;

  struct stat clientStat {};
  // The client's permission bits, including setuid, setgid and sticky, carry over to the output;
  // 0755 is used when stat fails.
  const mode_t mode = ::stat(client.c_str(), &clientStat) == 0 ? (clientStat.st_mode & 07777) : 0755;
  const std::span<const std::uint8_t> image(clientBytes.data(), *imageEnd);
  // The output is the executable image followed directly by the zip bytes.
  if (!WriteFileAtomically(out, {image, zipBytes}, mode)) return kExitFailed;

  // The client must find what was just appended, exactly as it will at start.
  package::PackageArchive archive;
  Bytes probe;
  // The output is reopened the way the client opens itself; config/cg.txt is read back only when
  // the skin had one.
  if (!OpenClientPackage(archive, out.string()) || (hasConfig && !archive.ReadItem("config/cg.txt", probe))) {
    Fail("the written client " + out.string() + " does not find its package");
    return kExitFailed;
  }
  if (report) {
    std::printf("%s: %zu items, %zu bytes of package after %zu bytes of client\n", out.string().c_str(),
                files.size(), zipBytes.size(), image.size());
  }
  return kExitOk;
}

// ---------------------------------------------------------------------------------------------
// list and extract

bool OpenPackage(const std::string& file, package::PackageArchive& archive) {
  std::error_code error;
  // The error_code form does not throw; a folder and a missing path both count as no such file.
  if (!fs::is_regular_file(file, error)) {
    Fail(file + ": no such file");
    return false;
  }
  // OpenClientPackage may already have printed the client's own message before this one.
  if (!OpenClientPackage(archive, file)) {
    Fail(file + ": no package found");
    return false;
  }
  return true;
}

// Zip stores folders as items whose names end in a slash; they carry no content.
bool IsDirectoryEntry(const std::string& name) { return !name.empty() && name.back() == '/'; }

int List(const std::string& file) {
  package::PackageArchive archive;
  if (!OpenPackage(file, archive)) return kExitFailed;
  // A damaged item fails the whole listing, but the remaining items are still listed.
  int status = kExitOk;
  for (const std::string& name : archive.ItemNames()) {
    if (IsDirectoryEntry(name)) {
      std::printf("%10s  %s\n", "-", name.c_str());
      continue;
    }
    // Read through, not into memory: the size shown is what the item really holds.
    std::uint64_t size = 0;
    // The callback returns true to keep reading; a false result from StreamItem marks the item
    // damaged.
    if (archive.StreamItem(name, [&size](std::span<const std::uint8_t> piece) {
          size += piece.size();
          return true;
        })) {
      std::printf("%10llu  %s\n", static_cast<unsigned long long>(size), name.c_str());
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
  // Using <= also examines the empty part after a trailing separator; e.g. "a/../b" yields the
  // parts "a", "..", "b" and is refused at "..".
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string_view part =
        std::string_view(name).substr(start, (end == std::string::npos ? name.size() : end) - start);
    // Only an exact ".." part is refused; "." and empty parts such as in "a//b" pass.
    if (part == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A name with an embedded NUL would be cut short when handed to the system as a path, so it is
  // refused.
  return name.find('\0') == std::string::npos;
}

int Extract(const std::string& file, const fs::path& directory) {
  package::PackageArchive archive;
  if (!OpenPackage(file, archive)) return kExitFailed;
  int status = kExitOk;
  std::error_code error;
  // The target folder and any missing parents are made before the first item is written.
  fs::create_directories(directory, error);
  if (error) {
    Fail("cannot create " + directory.string() + ": " + error.message());
    return kExitFailed;
  }
  for (const std::string& name : archive.ItemNames()) {
    // An unsafe name is skipped and fails the run, but the other items are still extracted.
    if (!IsSafeItemName(name)) {
      std::fprintf(stderr, "vorrel-pack: error: %s: item name leaves the target folder; not extracted\n",
                   name.c_str());
      status = kExitFailed;
      continue;
    }
    const fs::path target = directory / name;
    if (IsDirectoryEntry(name)) {
      // Errors are ignored here; a folder that could not be made shows up when an item inside it
      // is written.
      fs::create_directories(target, error);
      continue;
    }
    // Parent folders are made for each file, since a package need not contain entries for its
    // folders.
    fs::create_directories(target.parent_path(), error);
    // Streamed to disk piece by piece; a damaged item leaves no file behind.
    const bool extracted = WriteStreamAtomically(
        target,
        [&](const PieceWriter& write) {
          if (archive.StreamItem(name, write)) return true;
          std::fprintf(stderr, "vorrel-pack: error: %s: damaged item; not extracted\n", name.c_str());
          return false;
        },
        0644);
    if (!extracted) status = kExitFailed;
  }
  return status;
}

// ---------------------------------------------------------------------------------------------
// check (tools/SkinChecker.h)

constexpr std::size_t kMaxCheckedItem = 64u << 20;

// Reads a skin from a folder or from a client's package through one reader, so CheckSkin does not
// care which it was given.
int Check(const std::string& target) {
  std::error_code error;
  package::PackageArchive archive;
  pack::SkinReader read;
  // A folder is read file by file; anything else must be a client carrying a package.
  if (fs::is_directory(target, error)) {
    const fs::path root(target);
    read = [root](const std::string& item, Bytes& bytes) {
      std::error_code e;
      // Folders and missing items both read as absent rather than as read errors.
      return fs::is_regular_file(root / item, e) && ReadWholeFile(root / item, bytes);
    };
  } else {
    if (!OpenPackage(target, archive)) return kExitFailed;
    // The skin's files are small; an item that claims more is not believed.
    read = [&archive](const std::string& item, Bytes& bytes) {
      return static_cast<bool>(archive.ReadItem(item, bytes, kMaxCheckedItem));
    };
  }
  int errors = 0;
  int warnings = 0;
  for (const pack::Diagnostic& diagnostic : pack::CheckSkin(read)) {
    std::printf("%s\n", pack::FormatDiagnostic(diagnostic).c_str());
    // Each diagnostic counts as either an error or a warning, never both.
    ++(diagnostic.error ? errors : warnings);
  }
  // Plurals follow the counts, e.g. "1 error, 2 warnings".
  std::printf("%s: %d error%s, %d warning%s\n", target.c_str(), errors, errors == 1 ? "" : "s", warnings,
              warnings == 1 ? "" : "s");
  // Warnings alone leave the exit status at success.
  return errors > 0 ? kExitFailed : kExitOk;
}

// ---------------------------------------------------------------------------------------------
// deb (tools/DebWriter.h)

struct DebOptions {
  std::string input;  // a skin folder or a branded client
  fs::path out;
  // version defaults to "1.0"; an empty name or maintainer is filled in by Deb.
  std::string name, version = "1.0", maintainer, client;
};

// The bare client installed or built beside this program.
fs::path BareClientBesideUs() {
  std::error_code error;
  // On Linux /proc/self/exe names this program; when it cannot be read, the relative path "vorrel"
  // is resolved against the current folder.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("vorrel") : self.parent_path() / "vorrel";
}

// Debian's own way to name the person who packages: DEBFULLNAME and DEBEMAIL.
std::string MaintainerFromEnvironment() {
  const char* fullName = std::getenv("DEBFULLNAME");
  const char* email = std::getenv("DEBEMAIL");
  // Both variables must be set and non-empty; otherwise the empty result makes Deb ask for
  // --maintainer.
  if (fullName == nullptr || email == nullptr || *fullName == '\0' || *email == '\0') return "";
  return std::string(fullName) + " <" + email + ">";
}

int Deb(DebOptions options) {
  std::error_code error;
  const bool fromSkin = fs::is_directory(options.input, error);
  if (!fromSkin && !fs::is_regular_file(options.input, error)) {
    Fail(options.input + ": no such file or folder");
    return kExitFailed;
  }
  pack::DebPackageInfo info;
  // Normalising keeps a trailing slash, so "skins/acme/" has no file name and its parent path
  // "skins/acme" supplies "acme".
  const fs::path input = fs::path(options.input).lexically_normal();
  const std::string inputName = (input.has_filename() ? input : input.parent_path()).filename().string();
  // For a client file the extension is dropped first, e.g. "acme.exe" becomes "acme", before
  // PackageNameFrom turns it into a package name.
  info.name = options.name.empty() ? pack::PackageNameFrom(fromSkin ? inputName : fs::path(inputName).stem().string())
                                   : options.name;
  info.version = options.version;
  info.maintainer = options.maintainer.empty() ? MaintainerFromEnvironment() : options.maintainer;
  info.depends = pack::kClientDepends;
  info.architecture = pack::kClientArchitecture;
  // Name, version and maintainer are checked before any temporary folder or build work is started.
  if (const auto problem = pack::PackageNameProblem(info.name)) {
    Fail("--name " + info.name + ": " + *problem);
    return kExitUsage;
  }
  if (const auto problem = pack::VersionProblem(info.version)) {
    Fail("--version " + info.version + ": " + *problem);
    return kExitUsage;
  }
  if (info.maintainer.empty()) {
    Fail("say who maintains the package: --maintainer \"Full Name <address>\" (or set DEBFULLNAME and DEBEMAIL)");
    return kExitUsage;
  }
  if (const auto problem = pack::MaintainerProblem(info.maintainer)) {
    Fail("--maintainer " + info.maintainer + ": " + *problem);
    return kExitUsage;
  }
  if (info.architecture.empty()) {
    Fail("this vorrel-pack was built without dpkg: it knows no dependencies for the client");
    return kExitFailed;
  }

  // A skin folder is packed onto the bare client first, as "build" does.
  char scratch[] = "/tmp/vorrel-pack-deb-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) {
    Fail(std::string("cannot make a temporary folder: ") + std::strerror(errno));
    return kExitFailed;
  }
  // Removes the scratch folder with the branded client built into it on every return, after
  // WriteDeb has read it.
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{scratch};
  fs::path branded = options.input;
  if (fromSkin) {
    // The branded client inside the scratch folder is named after the package.
    branded = cleanup.path / info.name;
    const fs::path bare = options.client.empty() ? BareClientBesideUs() : fs::path(options.client);
    // Build's own exit status is passed through unchanged when it fails.
    if (const int built = Build(options.input, bare, branded, false); built != kExitOk) return built;
  }

  // The names for the menu come from the skin, as the client reads them.
  configuration::LauncherConfig config;
  if (!OpenClientPackage(config.archive, branded.string()) || !config.LoadFromPackage("config/cg.txt")) {
    Fail(branded.string() + ": no package with a config/cg.txt found");
    return kExitFailed;
  }
  (void)config.ReadConfig();  // a skin without links still names its game
  info.title = config.title;
  // The menu name falls back from initname to title to the package name.
  info.displayName = !config.initname.empty() ? config.initname : !config.title.empty() ? config.title : info.name;
  Bytes logo;
  // The icon is read from the same archive that supplied the config.
  if (!config.archive.ReadItem("config/logo.png", logo)) {
    Fail("the package has no config/logo.png; the menu entry needs it as its icon");
    return kExitFailed;
  }

  std::string problem;
  // WriteDeb fills problem with the reason when it fails.
  if (!pack::WriteDeb(info, branded, logo, options.out, problem)) {
    Fail(problem);
    return kExitFailed;
  }
  std::printf("%s: %s %s (%s)\n", options.out.string().c_str(), info.name.c_str(), info.version.c_str(),
              info.architecture.c_str());
  return kExitOk;
}

// "deb INPUT -o OUT [--name N] [--version V] [--maintainer M] [--client C]"; nullopt on a
// usage error.
std::optional<DebOptions> ParseDebArguments(const std::vector<std::string>& args) {
  DebOptions options;
  // Starts at 1 to skip the "deb" word itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // -o maps to null like an unknown argument, since out is a path rather than a string; isOption
    // tells it apart.
    std::string* value = arg == "-o"             ? nullptr
                         : arg == "--name"       ? &options.name
                         : arg == "--version"    ? &options.version
                         : arg == "--maintainer" ? &options.maintainer
                         : arg == "--client"     ? &options.client
                                                 : nullptr;
    const bool isOption = arg == "-o" || value != nullptr;
    if (isOption) {
      // An option in last place with no value is a usage error.
      if (i + 1 >= args.size()) return std::nullopt;
      if (arg == "-o") options.out = args[++i];
      else *value = args[++i];
    } else if (options.input.empty() && !arg.empty() && arg[0] != '-') {
      options.input = arg;
    } else {
      return std::nullopt;
    }
  }
  // Both the input and -o are required.
  if (options.input.empty() || options.out.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name is dropped, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string command = args.empty() ? "" : args[0];
  // build needs exactly "build SKIN_DIR CLIENT -o OUT"; any other shape falls through to the usage
  // text.
  if (command == "build" && args.size() == 5 && args[3] == "-o") return Build(args[1], args[2], args[4]);
  if (command == "list" && args.size() == 2) return List(args[1]);
  if (command == "extract" && args.size() == 3) return Extract(args[1], args[2]);
  if (command == "check" && args.size() == 2) return Check(args[1]);
  // A deb command that fails to parse falls through to the usage text.
  if (command == "deb") {
    if (const std::optional<DebOptions> options = ParseDebArguments(args)) return Deb(*options);
  }
  if (command == "--version" && args.size() == 1) {
    std::printf("vorrel-pack %s\n", VORREL_VERSION);
    return kExitOk;
  }
  if (command == "-h" || command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  // Anything unrecognised prints the usage to stderr and exits with kExitUsage.
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

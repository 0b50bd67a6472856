#include "tools/DebWriter.h"

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <fstream>
#include <memory>

#include "package/Image.h"

namespace fs = std::filesystem;

namespace pack {

namespace {

// A temporary folder, removed with everything in it.
struct TemporaryFolder {
  fs::path path;
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vorrel-deb-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

constexpr fs::perms kDirectoryMode = fs::perms(0755);
constexpr fs::perms kFileMode = fs::perms(0644);
constexpr fs::perms kProgramMode = fs::perms(0755);

void MakeFolder(const fs::path& folder) { fs::create_directories(folder); }

// Every folder of the tree gets the mode dpkg expects, whatever the umask.
void SetFolderModes(const fs::path& root) {
  fs::permissions(root, kDirectoryMode);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), kDirectoryMode);
  }
}

void WriteText(const fs::path& file, const std::string& text, fs::perms mode = kFileMode) {
  MakeFolder(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw fs::filesystem_error("cannot write", file, std::make_error_code(std::errc::io_error));
  fs::permissions(file, mode);
}

// gzip at maximum compression with no name and no time stamp in the header, as Debian wants
// its changelogs.
void WriteGzip(const fs::path& file, const std::string& text) {
  MakeFolder(file.parent_path());
  gzFile gz = gzopen(file.c_str(), "wb9");
  const bool ok = gz != nullptr && gzwrite(gz, text.data(), static_cast<unsigned>(text.size())) ==
                                       static_cast<int>(text.size());
  if (gz == nullptr || gzclose(gz) != Z_OK || !ok)
    throw fs::filesystem_error("cannot write", file, std::make_error_code(std::errc::io_error));
  fs::permissions(file, kFileMode);
}

// Runs the program with the arguments (no shell); its output goes where ours goes.
bool Run(const std::vector<std::string>& command, std::string& error) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    error = std::string("cannot start ") + command[0] + ": " + std::strerror(errno);
    return false;
  }
  if (child == 0) {
    ::execvp(argv[0], argv.data());
    std::fprintf(stderr, "vorrel-pack: cannot run %s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("lost ") + command[0] + ": " + std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = command[0] + " failed";
  return false;
}

// The installed size as dpkg counts it: each file rounded up to KiB, one per folder or link.
std::uintmax_t InstalledSizeKiB(const fs::path& root) {
  std::uintmax_t kib = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().lexically_relative(root).begin()->string() == "DEBIAN") continue;
    if (!entry.is_symlink() && entry.is_regular_file())
      kib += (entry.file_size() + 1023) / 1024;
    else
      ++kib;
  }
  return kib;
}

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The logo as an icon of the theme's size: as it is when it has that size, else scaled to fit
// (never more than the theme's size) and centred on a transparent square. Empty when the logo
// does not decode.
std::string IconPng(const std::vector<std::uint8_t>& logoPng, int size) {
  const package::Image logo = package::Image::FromPng(logoPng);
  if (logo.GetStatus() != package::Image::DecodeStatus::Ok) return {};
  if (logo.Width() == size && logo.Height() == size) return std::string(logoPng.begin(), logoPng.end());
  const std::unique_ptr<cairo_surface_t, SurfaceDestroy> square(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  const std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(square.get()));
  const double scale = static_cast<double>(size) / std::max(logo.Width(), logo.Height());
  cairo_translate(cr.get(), (size - logo.Width() * scale) / 2, (size - logo.Height() * scale) / 2);
  cairo_scale(cr.get(), scale, scale);
  cairo_set_source_surface(cr.get(), logo.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
  // Edges keep their colour instead of fading into the transparent margin.
  cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr.get(), 0, 0, logo.Width(), logo.Height());
  cairo_fill(cr.get());
  std::string png;
  if (cairo_surface_write_to_png_stream(square.get(), &AppendPng, &png) != CAIRO_STATUS_SUCCESS) return {};
  return png;
}

}  // namespace

std::string ChangelogDate() {
  std::time_t when = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0')
    when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  std::tm utc{};
  ::gmtime_r(&when, &utc);
  // The C locale's day and month names, which the format requires.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

bool WriteDeb(DebPackageInfo info, const fs::path& brandedClient, const std::vector<std::uint8_t>& logoPng,
              const fs::path& out, std::string& error) {
  const std::optional<std::pair<int, int>> logoSize = PngSize(logoPng);
  const int iconSize = logoSize ? HicolorIconSize(logoSize->first, logoSize->second) : 0;
  const std::string icon = logoSize ? IconPng(logoPng, iconSize) : std::string();
  if (icon.empty()) {
    error = "config/logo.png is no PNG image; the menu entry needs it as its icon";
    return false;
  }
  TemporaryFolder work;
  if (work.path.empty()) {
    error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return false;
  }
  const fs::path root = work.path / "root";
  const std::string& name = info.name;
  try {
    MakeFolder(root);

    // The client file keeps the package's name: its base name names the windows' class and
    // the player's profile.
    const fs::path program = root / "opt" / name / name;
    MakeFolder(program.parent_path());
    fs::copy_file(brandedClient, program);
    fs::permissions(program, kProgramMode);
    MakeFolder(root / "usr" / "bin");
    // Between top-level folders, links are absolute.
    fs::create_symlink("/opt/" + name + "/" + name, root / "usr" / "bin" / name);

    const fs::path share = root / "usr" / "share";
    WriteText(share / "applications" / (name + ".desktop"), DesktopEntryText(info));
    const std::string sizeFolder = std::to_string(iconSize) + "x" + std::to_string(iconSize);
    WriteText(share / "icons" / "hicolor" / sizeFolder / "apps" / (name + ".png"), icon);
    WriteGzip(share / "man" / "man6" / (name + ".6.gz"), ManPageText(info));
    const std::string date = ChangelogDate();
    WriteText(share / "doc" / name / "copyright", CopyrightText(info, std::stoi(date.substr(12, 4))));
    WriteGzip(share / "doc" / name / ChangelogFileName(info.version), ChangelogText(info, date));
    WriteText(share / "lintian" / "overrides" / name, LintianOverridesText(info));

    info.installedSizeKiB = InstalledSizeKiB(root);
    WriteText(root / "DEBIAN" / "control", ControlText(info));
    SetFolderModes(root);
  } catch (const fs::filesystem_error& e) {
    error = e.what();
    return false;
  }

  // dpkg-deb writes beside the target first, so a failure leaves no half-written package.
  const fs::path partial = out.string() + ".partial";
  if (!Run({"dpkg-deb", "--root-owner-group", "-Zxz", "--build", root.string(), partial.string()}, error)) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return false;
  }
  std::error_code renamed;
  fs::rename(partial, out, renamed);
  if (renamed) {
    error = "cannot write " + out.string() + ": " + renamed.message();
    fs::remove(partial, renamed);
    return false;
  }
  return true;
}

}  // namespace pack

/*
 * Builds the text of each file in a branded client's Debian package from one DebPackageInfo, and
 * checks the package name, version and maintainer an operator gives. Each check returns the first
 * reason the text fails, or nullopt, so a caller can show it before any file is written. The text
 * builders take the info as given and report no errors. Maintainer, display name and title pass
 * through OneLine wherever they land on a field line, so a skin's text cannot open a field of its
 * own. PngSize and HicolorIconSize pick the icon's theme folder from the logo's header alone,
 * without decoding the image.
 */
#include "tools/DebPackage.h"

#include <array>
#include <iterator>

namespace pack {

namespace {

// ASCII only: bytes of a UTF-8 letter fail both tests, so non-ASCII names are refused and
// non-ASCII bytes become '-' in PackageNameFrom.
bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

// A control-file or desktop-entry value on one line: line breaks and other control bytes
// become spaces, so a skin's text cannot start a field of its own.
std::string OneLine(const std::string& text) {
  std::string line;
  // The cast keeps UTF-8 bytes, which are negative where char is signed, from passing the "< 0x20"
  // test, so they stay as they are. Tab, CR, LF and DEL become spaces, e.g. "A\nB" gives "A B".
  for (const char c : text) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  return line;
}

// A desktop entry string value: its backslashes escaped, on one line.
std::string DesktopValue(const std::string& text) {
  std::string value;
  // OneLine runs first, so a line break is already a space before escaping. Each backslash is then
  // doubled, e.g. "C:\x" becomes "C:\\x".
  for (const char c : OneLine(text)) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

}  // namespace

// The rules are tried in order and the first failure is returned. "a" fails on length, "Ab" and
// "-ab" fail on the first character, and "a.b" gets the '.' message rather than the general one,
// because '.' is tested first in the loop.
std::optional<std::string> PackageNameProblem(const std::string& name) {
  if (name.size() < 2) return "a package name has at least two characters";
  if (!IsLowerAlnum(name.front())) return "a package name starts with a lower-case letter or a digit";
  for (const char c : name) {
    if (c == '.') return "a package name for the client may not contain '.' (it would cut the client's base name)";
    if (!IsLowerAlnum(c) && c != '+' && c != '-')
      return "a package name has only lower-case letters, digits, '+' and '-'";
  }
  return std::nullopt;
}

// Splits off an epoch at the first ':' and a revision at the last '-' of what remains, then checks
// the upstream part. Example "2:1.0-3": the epoch is "2", the revision is "3" and the upstream is
// "1.0", so it passes. "1.0-" fails on its empty revision, and "1:" leaves an empty upstream,
// which fails the digit test.
std::optional<std::string> VersionProblem(const std::string& version) {
  std::string upstream = version;
  if (const std::size_t colon = upstream.find(':'); colon != std::string::npos) {
    const std::string epoch = upstream.substr(0, colon);
    if (epoch.empty() || epoch.find_first_not_of("0123456789") != std::string::npos)
      return "a version's epoch (before ':') is a number";
    upstream = upstream.substr(colon + 1);
  }
  // rfind means only the last '-' starts the revision. For "1.0-rc-2" the revision is "2" and the
  // upstream "1.0-rc" keeps its '-', which is allowed further down.
  const std::size_t dash = upstream.rfind('-');
  if (dash != std::string::npos) {
    const std::string revision = upstream.substr(dash + 1);
    if (revision.empty()) return "a version's revision (after the last '-') is not empty";
    for (const char c : revision)
      if (!IsAlnum(c) && c != '+' && c != '.' && c != '~') return "a version's revision has letters, digits, + . ~";
    upstream = upstream.substr(0, dash);
  }
  // Checked after the epoch and revision are removed, so "1:a" and "x-1" both fail here.
  if (upstream.empty() || upstream.front() < '0' || upstream.front() > '9') return "a version starts with a digit";
  const bool colonAllowed = version.find(':') != std::string::npos;
  for (const char c : upstream) {
    if (IsAlnum(c) || c == '.' || c == '+' || c == '~' || c == '-') continue;
    if (c == ':' && colonAllowed) continue;
    return "a version has only letters, digits and . + ~ - (and ':' after an epoch)";
  }
  return std::nullopt;
}

std::optional<std::string> MaintainerProblem(const std::string& maintainer) {
  const std::string problem = "a maintainer is written \"Full Name <address@example.org>\"";
  const std::size_t open = maintainer.rfind(" <");
  // back() is reached only when " <" was found, so the text is not empty there. The last test
  // refuses a name made only of spaces, e.g. " <a@b>", where the first non-space is at or after
  // open.
  if (open == std::string::npos || maintainer.back() != '>' || maintainer.find_first_not_of(' ') >= open)
    return problem;
  const std::string address = maintainer.substr(open + 2, maintainer.size() - open - 3);
  const std::size_t at = address.find('@');
  // The address needs a non-empty part before and after '@', and no spaces or angle brackets
  // inside.
  if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find_first_of(" <>") != std::string::npos)
    return problem;
  // A comma would read as a list of maintainers, and OneLine differs from the text only when it
  // holds a control byte.
  if (maintainer.find(',') != std::string::npos || OneLine(maintainer) != maintainer)
    return "a maintainer is one person or team, on one line";
  return std::nullopt;
}

// Lower-cases ASCII and turns every byte other than a-z, 0-9 and '+' into '-'. Example "__My
// Game!" becomes "--my-game-", then is trimmed to "my-game". Inner runs of '-' are kept ("a  b"
// gives "a--b"), and text with no usable byte gives "".
std::string PackageNameFrom(const std::string& text) {
  std::string name;
  for (const char c : text) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    name += IsLowerAlnum(lower) || lower == '+' ? lower : '-';
  }
  const std::size_t first = name.find_first_not_of('-');
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of('-') - first + 1);
}

std::string ControlText(const DebPackageInfo& info) {
  // The title names the game in the long description when the skin gives one, otherwise the
  // display name does.
  const std::string game = OneLine(info.title.empty() ? info.displayName : info.title);
  std::string text;
  text += "Package: " + info.name + "\n";
  text += "Version: " + info.version + "\n";
  text += "Architecture: " + info.architecture + "\n";
  text += "Maintainer: " + OneLine(info.maintainer) + "\n";
  text += "Installed-Size: " + std::to_string(info.installedSizeKiB) + "\n";
  // There is no Depends field at all when the list is empty, rather than an empty one.
  if (!info.depends.empty()) text += "Depends: " + info.depends + "\n";
  text += "Section: misc\n";
  text += "Priority: optional\n";
  text += "Description: desktop client for " + OneLine(info.displayName) + "\n";
  // Continuation lines of the extended description start with a space, as the control format
  // requires.
  text += " The launcher and game window of " + game + ", a browser game,\n";
  text += " built on WebKitGTK.\n";
  return text;
}

std::string DesktopEntryText(const DebPackageInfo& info) {
  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Name=" + DesktopValue(info.displayName) + "\n";
  // The Comment line is only written when the title adds something beyond the Name line.
  if (!info.title.empty() && info.title != info.displayName) text += "Comment=" + DesktopValue(info.title) + "\n";
  // Exec and Icon use the bare package name; the writer links /usr/bin/<name> and installs the
  // icon as <name>.png in the hicolor theme.
  text += "Exec=" + info.name + "\n";
  text += "Icon=" + info.name + "\n";
  text += "Terminal=false\n";
  text += "Categories=Game;\n";
  // The client names its windows' class after its base name, which is the package name.
  text += "StartupWMClass=" + info.name + "\n";
  return text;
}

std::string CopyrightText(const DebPackageInfo& info, int year) {
  const std::string maintainer = OneLine(info.maintainer);
  std::string text;
  text += "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n";
  text += "Upstream-Name: " + info.name + "\n";
  text += "Upstream-Contact: " + maintainer + "\n";
  text += "\n";
  text += "Files: *\n";
  text += "Copyright: " + std::to_string(year) + " " + maintainer + "\n";
  text += "License: custom\n";
  text += " The game's client, its skin and its pages are distributed by the maintainer\n";
  text += " under the game's own terms. The client is built with Vorrel.\n";
  return text;
}

std::string ChangelogText(const DebPackageInfo& info, const std::string& date) {
  std::string text;
  // The first line names the package and version; the trailer line further down separates the
  // maintainer and date with two spaces, as the changelog format requires.
  text += info.name + " (" + info.version + ") unstable; urgency=medium\n\n";
  text += "  * Branded client packaged with vorrel-pack.\n\n";
  text += " -- " + OneLine(info.maintainer) + "  " + date + "\n";
  return text;
}

// Searches for '-' only after an epoch's colon. "2.0-1" and "1:2.0-1" give changelog.Debian.gz;
// "1:2.0" gives changelog.gz.
std::string ChangelogFileName(const std::string& version) {
  const std::size_t colon = version.find(':');
  const bool revised = version.find('-', colon == std::string::npos ? 0 : colon + 1) != std::string::npos;
  return revised ? "changelog.Debian.gz" : "changelog.gz";
}

std::string ManPageText(const DebPackageInfo& info) {
  // Only the package name reaches the page: it is plain ASCII, and '-' is written "\-".
  std::string escaped;
  // Example "my-game": the escaped name is "my\-game" for the text, and the upper-case name is
  // "MY-GAME" for the .TH title.
  for (const char c : info.name) {
    if (c == '-') escaped += '\\';
    escaped += c;
  }
  std::string upper;
  for (const char c : info.name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  std::string text;
  // The .TH fields are the title, section 6, an empty date, the version as the source, and the
  // manual's name.
  text += ".TH \"" + upper + "\" 6 \"\" \"" + info.version + "\" \"Games\"\n";
  text += ".SH NAME\n";
  text += escaped + " \\- desktop client of a browser game\n";
  text += ".SH SYNOPSIS\n";
  text += ".B " + escaped + "\n";
  text += ".RB [ \\-\\-version ]\n";
  text += ".SH DESCRIPTION\n";
  text += "Shows the game's launcher; the game chosen there opens in the game window.\n";
  text += "The client reads no other arguments.\n";
  text += ".SH OPTIONS\n";
  text += ".TP\n";
  text += ".B \\-\\-version\n";
  text += "Prints the client's version and exits.\n";
  text += ".SH FILES\n";
  text += ".TP\n";
  text += ".I ~/.local/share/" + escaped + "/ ~/.cache/" + escaped + "/\n";
  text += "The player's profile: logins, cookies, the game's stored data and the cache.\n";
  text += "Remove both folders, with the game closed, to reset it.\n";
  text += ".SH EXIT STATUS\n";
  text += "1 when the start-up failed with a message, 0 otherwise.\n";
  return text;
}

std::string LintianOverridesText(const DebPackageInfo& info) {
  std::string text;
  // A branded client is one file that carries its skin after the executable, so it lives in a
  // folder of its own under /opt, as third-party software does, and is never stripped:
  // stripping would remove the skin.
  text += info.name + ": dir-or-file-in-opt\n";
  // Each override is one line of the form "<package>: <tag>".
  text += info.name + ": unstripped-binary-or-object\n";
  // The entry is the package's own first changelog, not an upload to Debian.
  text += info.name + ": initial-upload-closes-no-bugs\n";
  return text;
}

// Needs 24 bytes: the 16 fixed bytes of kStart, then the width at offset 16 and the height at
// offset 20, each four bytes big-endian.
std::optional<std::pair<int, int>> PngSize(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::array<std::uint8_t, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Checked before any indexing, so read32 up to offset 23 stays inside the vector.
  if (bytes.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < kStart.size(); ++i) {
    // The header chunk's length is always 13.
    if (bytes[i] != kStart[i]) return std::nullopt;
  }
  const auto read32 = [&bytes](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t width = read32(16), height = read32(20);
  // PNG limits both to 2^31 - 1, and zero is not allowed.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
}

// Uses the longer side and returns the first listed size that holds it. Example 100 x 40: the side
// is 100, so the result is 128. A side of 600 gives 512, and a side of 0 or less gives 16.
int HicolorIconSize(int width, int height) {
  static constexpr int kSizes[] = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};
  const int side = width > height ? width : height;
  for (const int size : kSizes) {
    if (side <= size) return size;
  }
  return kSizes[std::size(kSizes) - 1];
}

}  // namespace pack

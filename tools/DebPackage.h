#pragma once
// The texts of a branded client's Debian package (control file, menu entry, copyright,
// changelog) and the checks of what an operator passes in. Pure: vorrel-pack's DebWriter
// lays the files out and hands them to dpkg-deb.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pack {

// What the package is made from.
struct DebPackageInfo {
  std::string name;          // the package, the command, the folder under /opt and the icon
  std::string version;       // a Debian version
  std::string maintainer;    // "Full Name <address>"
  std::string architecture;  // the build machine's, e.g. "amd64"
  std::string depends;       // the bare client's shared libraries' packages
  std::string displayName;   // the menu entry's Name: initname, else title, else name
  std::string title;         // the skin's title; may be empty
  std::uintmax_t installedSizeKiB = 0;
};

// Why the text is no package name we accept, or nullopt when it is one. Debian's rule (two or
// more of a-z 0-9 + - ., starting with a letter or digit), without the '.': the client takes
// its base name from its file name cut at the last '.', and that base name must be the
// package name for the window class, the profile and the menu entry to agree.
std::optional<std::string> PackageNameProblem(const std::string& name);

// Why the text is no Debian version, or nullopt when it is one: [epoch:]upstream[-revision],
// the upstream part starting with a digit.
std::optional<std::string> VersionProblem(const std::string& version);

// Why the text is no maintainer field ("Full Name <address>"), or nullopt.
std::optional<std::string> MaintainerProblem(const std::string& maintainer);

// A package name made from any text (a folder or file name): lower case, every other byte a
// '-', no leading or trailing '-'. May still be invalid (e.g. empty): check it.
std::string PackageNameFrom(const std::string& text);

// DEBIAN/control.
std::string ControlText(const DebPackageInfo& info);

// /usr/share/applications/<name>.desktop: starts /usr/bin/<name>, with the icon and the
// window class of that name.
std::string DesktopEntryText(const DebPackageInfo& info);

// /usr/share/doc/<name>/copyright in the machine-readable format.
std::string CopyrightText(const DebPackageInfo& info, int year);

// /usr/share/doc/<name>/<ChangelogFileName> (gzip it): one entry, dated by the RFC 5322 date
// given.
std::string ChangelogText(const DebPackageInfo& info, const std::string& date);

// "changelog.Debian.gz" for a version with a Debian revision ("1.0-1"), "changelog.gz" for a
// native one ("1.0"), as Debian names them.
std::string ChangelogFileName(const std::string& version);

// /usr/share/man/man6/<name>.6 (gzip it): the command, its one option and the profile's folders.
std::string ManPageText(const DebPackageInfo& info);

// The lintian overrides of the package: the tags that say what a branded client is by design.
std::string LintianOverridesText(const DebPackageInfo& info);

// A PNG's width and height from its header, or nullopt when the bytes are no PNG.
std::optional<std::pair<int, int>> PngSize(const std::vector<std::uint8_t>& bytes);

// The hicolor theme's size for an application icon of that size: the smallest of the theme's
// square sizes that holds it (512 for anything larger). A logo of another size is drawn into a
// square of this size, so the icon sits in the folder of its real size.
int HicolorIconSize(int width, int height);

}  // namespace pack

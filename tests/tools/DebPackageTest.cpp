// The texts of a branded client's Debian package and the checks of what the operator passes in.
#include "tools/DebPackage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Package data with a non-ASCII display name and title, shared by the text tests so that each
// expected text can be written out in full.
pack::DebPackageInfo StarHarbor() {
  pack::DebPackageInfo info;
  info.name = "star-harbor";
  info.version = "1.2-1";
  info.maintainer = "Star Harbor Ops <ops@starharbor.example.org>";
  info.architecture = "amd64";
  info.depends = "libc6 (>= 2.34), libgtk-3-0 (>= 3.24)";
  info.displayName = "Star Harbor 星港";
  info.title = "Vorrel 演示 · Star Harbor 星港";
  info.installedSizeKiB = 7042;
  return info;
}

// The cases mark out the accepted form: at least two characters, made of lowercase letters,
// digits, '+' and '-', starting with a letter or digit; dots, uppercase letters, underscores,
// spaces, slashes and non-ASCII characters are refused.
TEST(DebPackageTest, PackageNamesFollowDebianWithoutTheDot) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"star-harbor", true}, {"g2", true},          {"0ad+", true},       {"x", false},   {"", false},
      {"Star", false},       {"-star", false},      {"+star", false},     {"star_harbor", false},
      {"star harbor", false}, {"star.harbor", false}, {"星港", false},     {"star/../x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!pack::PackageNameProblem(c.name), c.valid) << c.name;
  // A problem comes back as text, and for a dot it quotes the character, so the operator sees
  // which one is refused.
  EXPECT_NE(pack::PackageNameProblem("a.b")->find("'.'"), std::string::npos);
}

// An epoch is digits before a colon, and a revision follows a hyphen and may not be empty; with an
// epoch present further colons pass ("1:1:0"), while a leading letter or hyphen, a space, an
// underscore or a newline is refused.
TEST(DebPackageTest, VersionsFollowDebian) {
  const struct {
    const char* version;
    bool valid;
  } cases[] = {
      {"1.0", true},     {"1.2-1", true},   {"2:1.0~rc1-3+b1", true}, {"1.0-beta-2", true}, {"0", true},
      {"", false},       {"v1.0", false},   {"1.0-", false},          {":1.0", false},      {"a:1.0", false},
      {"1.0 2", false},  {"1_0", false},    {"1.0\n", false},         {"1:1:0", true},      {"-1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!pack::VersionProblem(c.version), c.valid) << c.version;
}

// Accepted is exactly one name, then one address in angle brackets with text on both sides of '@',
// and nothing after it; the newline case checks that the value cannot add a second control field.
TEST(DebPackageTest, MaintainerIsANameAndAnAddress) {
  const struct {
    const char* maintainer;
    bool valid;
  } cases[] = {
      {"Star Harbor Ops <ops@starharbor.example.org>", true},
      {"星港 运营 <ops@example.org>", true},
      {"<ops@example.org>", false},
      {" <ops@example.org>", false},
      {"Ops ops@example.org", false},
      {"Ops <ops>", false},
      {"Ops <@example.org>", false},
      {"Ops <ops@>", false},
      {"Ops <ops@example.org> extra", false},
      {"Ops <ops@example.org>\nDepends: evil", false},
      {"A <a@example.org>, B <b@example.org>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!pack::MaintainerProblem(c.maintainer), c.valid) << c.maintainer;
}

// Lowercases the text, turns each run of other characters into a single '-' and trims hyphens at
// both ends, so "my_game.v2" gives "my-game-v2" and "--x--" gives "x"; text with no ASCII letter
// or digit gives "".
TEST(DebPackageTest, NamesMadeFromFileNames) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"demo", "demo"}, {"Star Harbor", "star-harbor"}, {"my_game.v2", "my-game-v2"}, {"--x--", "x"},
      {"星港", ""},     {"", ""},                       {"C++", "c++"},
  };
  for (const auto& c : cases) EXPECT_EQ(pack::PackageNameFrom(c.text), c.name) << c.text;
}

TEST(DebPackageTest, ControlFileDescribesTheClient) {
  // Installed-Size is the KiB figure as given; the first Description line uses the display name
  // and the indented lines use the title.
  EXPECT_EQ(pack::ControlText(StarHarbor()),
            "Package: star-harbor\n"
            "Version: 1.2-1\n"
            "Architecture: amd64\n"
            "Maintainer: Star Harbor Ops <ops@starharbor.example.org>\n"
            "Installed-Size: 7042\n"
            "Depends: libc6 (>= 2.34), libgtk-3-0 (>= 3.24)\n"
            "Section: misc\n"
            "Priority: optional\n"
            "Description: desktop client for Star Harbor 星港\n"
            " The launcher and game window of Vorrel 演示 · Star Harbor 星港, a browser game,\n"
            " built on WebKitGTK.\n");

  // A skin's text cannot add a field of its own.
  pack::DebPackageInfo sneaky = StarHarbor();
  // The newline becomes a space, so this text cannot start a Depends field of its own.
  sneaky.displayName = "Game\nDepends: evil";
  sneaky.title = "";
  const std::string text = pack::ControlText(sneaky);
  EXPECT_EQ(text.find("\nDepends: evil"), std::string::npos) << text;
  EXPECT_NE(text.find("Description: desktop client for Game Depends: evil\n"), std::string::npos) << text;
}

TEST(DebPackageTest, MenuEntryStartsTheCommandWithItsIconAndWindowClass) {
  // Exec, Icon and StartupWMClass all take the package name, tying the menu entry to the installed
  // command, its icon and its window class.
  EXPECT_EQ(pack::DesktopEntryText(StarHarbor()),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Star Harbor 星港\n"
            "Comment=Vorrel 演示 · Star Harbor 星港\n"
            "Exec=star-harbor\n"
            "Icon=star-harbor\n"
            "Terminal=false\n"
            "Categories=Game;\n"
            "StartupWMClass=star-harbor\n");

  pack::DebPackageInfo odd = StarHarbor();
  // The backslash is doubled and the newline becomes a space, so the value stays on one line and
  // cannot add an Exec key.
  odd.displayName = "Back\\slash\nExec=rm";
  // When the title equals the name, Comment is left out.
  odd.title = odd.displayName;
  const std::string text = pack::DesktopEntryText(odd);
  EXPECT_NE(text.find("Name=Back\\\\slash Exec=rm\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Comment="), std::string::npos) << "no comment that repeats the name";
}

TEST(DebPackageTest, ChangelogAndCopyrightNameTheMaintainer) {
  const pack::DebPackageInfo info = StarHarbor();
  // The date is passed in, so the expected text is fixed; two spaces separate the maintainer from
  // the date.
  EXPECT_EQ(pack::ChangelogText(info, "Thu, 17 Dec 2026 10:00:00 +0000"),
            "star-harbor (1.2-1) unstable; urgency=medium\n\n"
            "  * Branded client packaged with vorrel-pack.\n\n"
            " -- Star Harbor Ops <ops@starharbor.example.org>  Thu, 17 Dec 2026 10:00:00 +0000\n");
  const std::string copyright = pack::CopyrightText(info, 2026);
  // rfind at position 0 checks that the text starts with the format line.
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(copyright.find("\nCopyright: 2026 Star Harbor Ops <ops@starharbor.example.org>\n"), std::string::npos);
}

// A hyphen after any epoch marks a Debian revision and selects changelog.Debian.gz; a version
// without one, with an epoch or without, uses changelog.gz.
TEST(DebPackageTest, ChangelogNameFollowsTheKindOfVersion) {
  const struct {
    const char* version;
    const char* file;
  } cases[] = {{"1.0", "changelog.gz"},          {"1.0-1", "changelog.Debian.gz"}, {"2:1.0", "changelog.gz"},
               {"2:1.0-3", "changelog.Debian.gz"}, {"1.0-beta-2", "changelog.Debian.gz"}};
  for (const auto& c : cases) EXPECT_EQ(pack::ChangelogFileName(c.version), c.file) << c.version;
}

TEST(DebPackageTest, ManPageNamesTheCommandInPlainText) {
  const std::string page = pack::ManPageText(StarHarbor());
  // The header line carries the name in capitals and section 6; in the body, hyphens are written
  // as \- for troff.
  EXPECT_EQ(page.rfind(".TH \"STAR-HARBOR\" 6 ", 0), 0u) << page;
  EXPECT_NE(page.find("\n.SH NAME\nstar\\-harbor \\- "), std::string::npos) << page;
  EXPECT_NE(page.find("~/.local/share/star\\-harbor/"), std::string::npos) << page;
  // The skin's texts stay out of the page: troff would read their bytes.
  EXPECT_EQ(page.find("星港"), std::string::npos);
}

TEST(DebPackageTest, IconSizeFromThePngHeader) {
  std::ifstream in(std::filesystem::path(VORREL_SOURCE_DIR) / "skins/demo/config/logo.png", std::ios::binary);
  std::vector<std::uint8_t> logo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The demo logo's header holds 20 x 20.
  EXPECT_EQ(pack::PngSize(logo), std::make_pair(20, 20));

  std::vector<std::uint8_t> wide(logo.begin(), logo.begin() + 24);
  // Width and height are big-endian 32-bit values in bytes 16 to 23: 0x00000100 is 256 and
  // 0x00000030 is 48.
  wide[16] = 0x00, wide[17] = 0x00, wide[18] = 0x01, wide[19] = 0x00;  // 256 wide
  wide[20] = 0x00, wide[21] = 0x00, wide[22] = 0x00, wide[23] = 0x30;  // 48 high
  EXPECT_EQ(pack::PngSize(wide), std::make_pair(256, 48));
  // With 23 bytes the height is incomplete, so no size comes back.
  EXPECT_EQ(pack::PngSize(std::vector<std::uint8_t>(logo.begin(), logo.begin() + 23)), std::nullopt);
  std::vector<std::uint8_t> zero(logo.begin(), logo.begin() + 24);
  zero[19] = zero[18] = zero[17] = zero[16] = 0;
  // A zero width is refused.
  EXPECT_EQ(pack::PngSize(zero), std::nullopt);
  std::vector<std::uint8_t> notPng = logo;
  notPng[1] = 'J';
  // One changed signature byte makes the data no PNG.
  EXPECT_EQ(pack::PngSize(notPng), std::nullopt);

  const struct {
    int width, height, size;
  } cases[] = {{48, 48, 48},   {512, 512, 512}, {16, 16, 16},    {1, 1, 16},       {20, 20, 22},
               {48, 32, 48},   {33, 20, 36},    {20, 200, 256}, {1024, 1024, 512}, {4000, 10, 512}};
  // The larger side is rounded up to the next listed icon size and capped at 512: 33 x 20 takes
  // 36, 1 x 1 takes 16 and 4000 x 10 takes 512.
  for (const auto& c : cases) EXPECT_EQ(pack::HicolorIconSize(c.width, c.height), c.size) << c.width << "x" << c.height;
}

}  // namespace

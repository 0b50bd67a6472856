/*
 * Tests LauncherConfig, which loads cg.txt text into its store and then reads it into a model
 * through ReadConfig. Global keys fall back to defaults when absent. The numbered sections (link,
 * menu, gamePic, gamebutton) from 1 up to their counts fill vectors, texts are cut to their field
 * widths by FitField, and numbers are converted by ParseConfigInt, which reads decimal and
 * saturates. Reading fails with kNoLink when no links are configured. The text can also come from
 * config/cg.txt in a ZIP archive opened in memory; one such archive is built once with Python's
 * zipfile.
 */
#include "configuration/LauncherConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace configuration {
namespace {

// Loads the text into the store and reads the model from it.
Result ReadFrom(LauncherConfig& config, const std::string& text) {
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
  // void.
  EXPECT_GE(config.Load(text.data(), static_cast<long long>(text.size())), 0);
  return config.ReadConfig();
}

// Shaped like a shipped cg.txt, cut down: CRLF lines, a BOM before the header comment, a
// repeated key, a link section missing and buttons relying on defaults.
const char kShippedLike[] =
    "\xEF\xBB\xBF;type: 1 link 2 minimise 3 close 4 web area\r\n"
    "[global]\r\n"
    "gameheader=client=1\r\n"
    "linkCount=3\r\n"
    "minGameWidth=1000\r\n"
    "edgeImage1=1\r\nedgeImage2=2\r\nedgeImage8=8\r\n"
    "titleColor=12492\r\n"
    "loginCenterColor=0\r\n"
    "title=游戏客户端\r\n"
    "closeMsg=确定要退出吗？\r\n"
    "loginCenterColor=16711680\r\n"
    "menuCount=2\r\n"
    "titlex= 30\r\n"
    "picCount=2\r\n"
    "gameButtonCount =2\r\n"
    "delay=5\r\n"
    "[link1]\r\nurl=http://example.test/%s\r\nx=10\r\ny=20\r\ntype=1\r\n"
    "[link2]\r\nx=-28\r\ntype=2 \r\n"
    "[menu1]\r\ntitle=重新启动\r\ntype=1\r\n"
    "[menu2]\r\ntitle=版本\r\ntype=4\r\nshortCut=12abc\r\n"
    "[gamePic1]\r\nx=0\r\ny=0\r\nwidth=30\r\nheight=20\r\ninterval=2\r\ncount=3\r\n"
    "[gamePic2]\r\nx=40\r\nwidth=16\r\n"
    "[gamebutton1]\r\nx=-28\r\ny=4\r\ntype=5\r\nimage=1\r\ncolor=255\r\nshortCut=10\r\ntitle=关闭\r\n"
    "tips=close\r\n"
    "[GameButton2]\r\nx=-60\r\ntype=1\r\nimage=2\r\nurl=http://example.test/pay\r\n";

TEST(LauncherConfig, ReadsShippedLikeFile) {
  LauncherConfig config;
  ASSERT_TRUE(ReadFrom(config, kShippedLike));

  EXPECT_EQ(config.gameheader, "client=1");
  EXPECT_EQ(config.minGameWidth, 1000);
  EXPECT_EQ(config.minGameHeight, 600);
  // edgeImageN is stored at index N - 1: keys 1, 2 and 8 are given, and the five absent ones take
  // the default 9.
  EXPECT_EQ(config.edgeImages, (std::array<int, 8>{1, 2, 9, 9, 9, 9, 9, 8}));
  EXPECT_EQ(config.titleColor, 12492u);
  // loginCenterColor is given as 0 and then as 16711680; the later value is the one kept.
  EXPECT_EQ(config.loginCenterColor, 16711680u) << "the later of two values counts";
  EXPECT_EQ(config.title, "游戏客户端");
  EXPECT_EQ(config.closeMsg, "确定要退出吗？");
  EXPECT_EQ(config.titlex, 30);
  // port is not in the text, so it takes its default of 80.
  EXPECT_EQ(config.port, 80);

  ASSERT_EQ(config.links.size(), 3u);
  EXPECT_EQ(config.links[0].url, "http://example.test/%s");
  EXPECT_EQ(config.links[0].x, 10);
  EXPECT_EQ(config.links[0].y, 20);
  EXPECT_EQ(config.links[0].type, 1);
  // link3 has no section at all; it still gets an entry, with url "_blank" and every number 0.
  EXPECT_EQ(config.links[1].url, "_blank") << "a link without url";
  EXPECT_EQ(config.links[1].x, -28);
  EXPECT_EQ(config.links[1].type, 2);
  const LinkDef& missing = config.links[2];
  EXPECT_EQ(missing.url, "_blank");
  // The OR is zero only if all five fields are zero.
  EXPECT_EQ(missing.x | missing.y | missing.width | missing.height | missing.type, 0);

  ASSERT_EQ(config.menus.size(), 2u);
  EXPECT_EQ(config.menus[0].title, "重新启动");
  EXPECT_EQ(config.menus[0].type, 1);
  EXPECT_EQ(config.menus[1].type, 4);
  // shortCut "12abc" is read as 12, since conversion stops at the first non-digit.
  EXPECT_EQ(config.menus[1].shortCut, 12);

  ASSERT_EQ(config.sprites.size(), 2u);
  EXPECT_EQ(config.sprites[0].width, 30);
  EXPECT_EQ(config.sprites[0].height, 20);
  EXPECT_EQ(config.sprites[0].interval, 2);
  EXPECT_EQ(config.sprites[0].count, 3);
  EXPECT_EQ(config.sprites[1].x, 40);
  // gamePic2 gives no height, so it stays 0; sprite numbers have no default other than zero.
  EXPECT_EQ(config.sprites[1].height, 0);

  // [GameButton2] is found for gamebutton2, because section names ignore letter case.
  ASSERT_EQ(config.gameButtons.size(), 2u);
  const GameButtonDef& close = config.gameButtons[0];
  EXPECT_EQ(close.x, -28);
  EXPECT_EQ(close.y, 4);
  EXPECT_EQ(close.type, 5);
  EXPECT_EQ(close.image, 1);
  EXPECT_EQ(close.color, 255u);
  EXPECT_EQ(close.shortCut, 10);
  EXPECT_EQ(close.title, "关闭");
  EXPECT_EQ(close.tips, "close");
  EXPECT_EQ(close.url, "");
  const GameButtonDef& pay = config.gameButtons[1];
  // An absent color takes kWhite, the same value an absent titleColor gets, which GlobalNumbers
  // shows is 16777215.
  EXPECT_EQ(pay.color, kWhite) << "a button without color";
  EXPECT_EQ(pay.url, "http://example.test/pay");
  EXPECT_EQ(pay.title, "");
}

// Sprite(n) counts from 1 and returns null outside 1..sprites.size(). The default edge image 9
// names no sprite here, so callers must handle null.
TEST(LauncherConfig, SpriteNumbersCountFromOne) {
  LauncherConfig config;
  ASSERT_TRUE(ReadFrom(config, kShippedLike));
  EXPECT_EQ(config.Sprite(1), &config.sprites[0]);
  EXPECT_EQ(config.Sprite(2), &config.sprites[1]);
  EXPECT_EQ(config.Sprite(0), nullptr);
  EXPECT_EQ(config.Sprite(-1), nullptr);
  EXPECT_EQ(config.Sprite(3), nullptr);
  EXPECT_EQ(config.Sprite(9), nullptr) << "the default edge image names no sprite here";
  EXPECT_EQ(config.Sprite(INT_MIN), nullptr);
}

// One [global] key, absent or given, and the field it ends in.
struct GlobalNumberCase {
  const char* name;
  const char* line;  // nullptr: the key is absent
  // Returns the field as long long so int fields and unsigned colours can be compared in one type.
  std::function<long long(const LauncherConfig&)> field;
  long long expected;
};

void PrintTo(const GlobalNumberCase& c, std::ostream* out) { *out << c.name; }

class GlobalNumbers : public ::testing::TestWithParam<GlobalNumberCase> {};

TEST_P(GlobalNumbers, AbsentGivesDefaultPresentGivesConversion) {
  const GlobalNumberCase& c = GetParam();
  // linkCount=1 is always present so that ReadConfig succeeds and only the one field is under
  // test.
  std::string text = "[global]\nlinkCount=1\n";
  if (c.line != nullptr) text += std::string(c.line) + "\n";
  LauncherConfig config;
  ASSERT_TRUE(ReadFrom(config, text));
  EXPECT_EQ(c.field(config), c.expected);
}

// An absent key and an empty value differ: minGameWidth is 800 when absent but 0 when given empty.
// A colour of -1 keeps all its bits, 0xFFFFFFFF. Values beyond 32 bits saturate at INT_MAX or
// INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalNumbers,
    ::testing::ValuesIn(std::vector<GlobalNumberCase>{
        {"MinGameWidthAbsent", nullptr, [](const LauncherConfig& c) { return c.minGameWidth; }, 800},
        {"MinGameWidthEmpty", "minGameWidth=", [](const LauncherConfig& c) { return c.minGameWidth; }, 0},
        {"MinGameHeightAbsent", nullptr, [](const LauncherConfig& c) { return c.minGameHeight; }, 600},
        {"PortAbsent", nullptr, [](const LauncherConfig& c) { return c.port; }, 80},
        {"PortNotNumeric", "port=abc", [](const LauncherConfig& c) { return c.port; }, 0},
        {"EdgeImageAbsent", nullptr, [](const LauncherConfig& c) { return c.edgeImages[2]; }, 9},
        {"EdgeImageEmpty", "edgeImage3=", [](const LauncherConfig& c) { return c.edgeImages[2]; }, 0},
        {"TitleColorAbsent", nullptr, [](const LauncherConfig& c) { return c.titleColor; }, 16777215},
        {"LoginCenterColorEmpty", "loginCenterColor=", [](const LauncherConfig& c) { return c.loginCenterColor; },
         0},
        {"NegativeColourKeepsItsBits", "titleColor=-1", [](const LauncherConfig& c) { return c.titleColor; },
         0xFFFFFFFF},
        {"SignedWithBlanks", "logx=  -28", [](const LauncherConfig& c) { return c.logx; }, -28},
        {"TrailingLetters", "logy=12abc", [](const LauncherConfig& c) { return c.logy; }, 12},
        {"AboveInt32", "force=99999999999", [](const LauncherConfig& c) { return c.force; }, INT_MAX},
        {"BelowInt32", "top=-2147483649", [](const LauncherConfig& c) { return c.top; }, INT_MIN},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseConfigInt, DecimalWithSaturation) {
  // Leading blanks, including \r and \n, are skipped, then one optional sign, then digits up to
  // the first non-digit. No digits gives 0, so "- 5", "+-5" and "0x10" (which stops at x) all give
  // 0. Overflow saturates in both directions; leading zeros do not count towards overflow.
  const std::vector<std::pair<const char*, int>> cases = {
      {"0", 0},          {"-28", -28},        {"+7", 7},
      {" \t\r\n15", 15}, {"12abc", 12},       {"1 2", 1},
      {"", 0},           {"abc", 0},          {"-", 0},
      {"- 5", 0},        {"+-5", 0},          {"0x10", 0},
      {"2147483647", INT_MAX},                {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},               {"-2147483649", INT_MIN},
      {"000000000000000000000042", 42},       {"99999999999999999999999999", INT_MAX},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseConfigInt(text), expected) << '"' << text << '"';
  // A null text reads as 0.
  EXPECT_EQ(ParseConfigInt(nullptr), 0);
}

TEST(FitField, KeepsAtMostWidthLessOneBytesOnWholeCharacters) {
  const std::string han = "游";  // three bytes
  // FitField(text, width) keeps at most width - 1 bytes and backs off so as not to split a UTF-8
  // character. For two 3-byte characters at width 6, the limit is 5 bytes, which would keep only 2
  // bytes of the second character, so 3 bytes remain. Bytes that start no multi-byte character,
  // such as 0x80 or 0xFF, are cut plainly.
  const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
      {"abc", 4, "abc"},
      {"abcd", 4, "abc"},
      {"abc", 1, ""},
      {"abc", 0, ""},
      {han + han, 7, han + han},
      {han + han, 6, han},        // the second character would be cut after two bytes
      {"a" + han, 3, "a"},        // cut after its lead byte
      {"ab" + han, 4, "ab"},      // cut after its first continuation byte
      {"abc" + han, 4, "abc"},    // cut right before it
      {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80"},  // no character to protect: plain cut
      {"ab\xFF\xFF", 4, "ab\xFF"},
  };
  for (const auto& [text, width, expected] : cases) {
    EXPECT_EQ(FitField(text.c_str(), width), expected) << '"' << text << "\" width " << width;
  }
  // A null text gives an empty string.
  EXPECT_EQ(FitField(nullptr, 10), "");
}

TEST(LauncherConfig, OverlongTextsAreCutToTheirFields) {
  const std::string longAscii(400, 'a');
  std::string longHan;
  for (int i = 0; i < 50; ++i) longHan += "游";  // 150 bytes
  // The key is written "closemsg" here; it still fills closeMsg, because key names ignore letter
  // case.
  const std::string text = "[global]\nlinkCount=1\nmenuCount=1\ngameButtonCount=1\n"
                           "title=" + longHan + "\nclosemsg=" + longAscii + "\ngameheader=" + longAscii +
                           "\n[link1]\nurl=" + longAscii + "\n[menu1]\ntitle=" + longAscii +
                           "\n[gamebutton1]\ntitle=" + longAscii + "\nurl=" + longAscii + "\ntips=" + longAscii + "\n";
  LauncherConfig config;
  ASSERT_TRUE(ReadFrom(config, text));
  // The title keeps at most 127 bytes; 127 would split the 43rd 3-byte character, so 126 bytes (42
  // characters) remain. The other limits are 63 bytes for closeMsg and gameheader, 255 for URLs
  // and 31 for titles and tips.
  EXPECT_EQ(config.title, longHan.substr(0, 126)) << "42 whole characters, not 127 bytes";
  EXPECT_EQ(config.closeMsg, longAscii.substr(0, 63));
  EXPECT_EQ(config.gameheader, longAscii.substr(0, 63));
  EXPECT_EQ(config.links.at(0).url, longAscii.substr(0, 255));
  EXPECT_EQ(config.menus.at(0).title, longAscii.substr(0, 31));
  EXPECT_EQ(config.gameButtons.at(0).title, longAscii.substr(0, 31));
  EXPECT_EQ(config.gameButtons.at(0).url, longAscii.substr(0, 255));
  EXPECT_EQ(config.gameButtons.at(0).tips, longAscii.substr(0, 31));
}

TEST(LauncherConfig, WithoutLinksReadingFailsButGlobalsAreFilled) {
  // Each case lacks a positive linkCount, whether the key is absent, zero, negative, empty, or
  // [global] is missing.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no [global]", "[link1]\nurl=x\n"},
      {"linkCount absent", "[global]\ntitle=t\nmenuCount=1\n[link1]\n[menu1]\ntitle=m\n"},
      {"linkCount 0", "[global]\nlinkCount=0\ntitle=t\nmenuCount=1\n[link1]\n[menu1]\ntitle=m\n"},
      {"linkCount negative", "[global]\nlinkCount=-3\n[link1]\n"},
      {"linkCount empty", "[global]\nlinkCount=\n[link1]\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    LauncherConfig config;
    // Reading stops at the missing links: the vectors stay empty even where menuCount=1 and
    // [menu1] exist, while the globals hold their defaults or given values.
    EXPECT_EQ(ReadFrom(config, text).failure, Failure::kNoLink);
    EXPECT_TRUE(config.links.empty());
    EXPECT_TRUE(config.menus.empty());
    EXPECT_TRUE(config.sprites.empty());
    EXPECT_TRUE(config.gameButtons.empty());
    EXPECT_EQ(config.minGameWidth, 800);
    EXPECT_EQ(config.minGameHeight, 600);
    EXPECT_EQ(config.port, 80);
    EXPECT_EQ(config.titleColor, kWhite);
    EXPECT_EQ(config.loginCenterColor, kWhite);
    EXPECT_EQ(config.edgeImages, (std::array<int, 8>{9, 9, 9, 9, 9, 9, 9, 9}));
    // The title is "t" only in the cases whose text sets title=t.
    EXPECT_EQ(config.title, text.find("title=t") != std::string::npos ? "t" : "");
  }
}

TEST(LauncherConfig, NumberedSectionsAreFoundByExactDecimalName) {
  // LINK2 is link2 in any letter case; link03 is not how link 3 is named.
  LauncherConfig config;
  // Only a section named "link" plus the plain decimal number matches, in any letter case.
  // [link03] and [link1x] match nothing, so links 1 and 3 keep x = 0.
  ASSERT_TRUE(ReadFrom(config, "[global]\nlinkCount=3\n[LINK2]\nx=2\n[link03]\nx=3\n[link1x]\nx=1\n"));
  ASSERT_EQ(config.links.size(), 3u);
  EXPECT_EQ(config.links[0].x, 0);
  EXPECT_EQ(config.links[1].x, 2);
  EXPECT_EQ(config.links[2].x, 0);
}

// Counts above kMaxSectionNumber are clamped to it. The expectations below hold only if
// kMaxSectionNumber is 99999, since [gamePic99999] and [menu99999] must be the last entries read.
TEST(LauncherConfig, HugeCountsStopAtTheLargestSectionNumber) {
  LauncherConfig config;
  ASSERT_TRUE(ReadFrom(config,
                       "[global]\nlinkCount=2147483647\ngameButtonCount=2000000000\npicCount=100000\n"
                       "menuCount=99999\n[gamebutton1]\ntitle=first\n[gamePic99999]\nwidth=5\n"
                       "[menu99999]\ntitle=last\n"));
  EXPECT_EQ(config.links.size(), static_cast<std::size_t>(kMaxSectionNumber));
  EXPECT_EQ(config.links.back().url, "_blank");
  ASSERT_EQ(config.gameButtons.size(), static_cast<std::size_t>(kMaxSectionNumber));
  EXPECT_EQ(config.gameButtons.front().title, "first");
  EXPECT_EQ(config.gameButtons.back().color, kWhite);
  ASSERT_EQ(config.sprites.size(), static_cast<std::size_t>(kMaxSectionNumber));
  EXPECT_EQ(config.Sprite(kMaxSectionNumber)->width, 5) << "the last section is still read";
  ASSERT_EQ(config.menus.size(), static_cast<std::size_t>(kMaxSectionNumber));
  EXPECT_EQ(config.menus.back().title, "last");
}

// A ZIP archive with kShippedLike as config/cg.txt, made once by Python's zipfile.
const std::vector<std::uint8_t>& ShippedLikePackage() {
  // Built on the first call only, then reused. Requires python3 on the PATH; the paths are passed
  // as argv, so the script text itself holds no paths.
  static const std::vector<std::uint8_t> zip = [] {
    const std::string dir = ::testing::TempDir();
    const std::string textPath = dir + "vorrel_cfg_cg.txt";
    const std::string zipPath = dir + "vorrel_cfg_package.zip";
    std::ofstream(textPath, std::ios::binary) << kShippedLike;
    const std::string command = "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w', "
                                "zipfile.ZIP_DEFLATED); z.write(sys.argv[2], 'config/cg.txt'); z.close()\" '" +
                                zipPath + "' '" + textPath + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(zipPath, std::ios::binary);
    // istreambuf_iterator reads every byte of the binary stream, without skipping any.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return zip;
}

TEST(LauncherConfig, LoadFromPackageReadsTheItem) {
  const std::vector<std::uint8_t>& zip = ShippedLikePackage();
  LauncherConfig config;
  // The archive must be opened before LoadFromPackage, and LoadFromPackage must come before
  // ReadConfig.
  ASSERT_TRUE(config.archive.OpenMemory(zip));
  ASSERT_TRUE(config.LoadFromPackage("config/cg.txt"));
  ASSERT_TRUE(config.ReadConfig());
  EXPECT_EQ(config.title, "游戏客户端");
  EXPECT_EQ(config.links.size(), 3u);
}

TEST(LauncherConfig, LoadFromPackageReportsMissingItem) {
  const std::vector<std::uint8_t>& zip = ShippedLikePackage();
  LauncherConfig config;
  ASSERT_TRUE(config.archive.OpenMemory(zip));
  EXPECT_EQ(config.LoadFromPackage("config/CG.TXT").failure, Failure::kItemUnreadable)
      << "item names are case-sensitive";
  LauncherConfig unopened;
  // An archive that was never opened reports the same kItemUnreadable failure as a missing item.
  EXPECT_EQ(unopened.LoadFromPackage("config/cg.txt").failure, Failure::kItemUnreadable);
}

}  // namespace
}  // namespace configuration

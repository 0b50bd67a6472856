// The skin check, on the demo skin's real images with small broken config/cg.txt files: each
// case lists every line the checker reports, in its order.
#include "tools/SkinChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Items = std::map<std::string, Bytes>;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every file of the demo skin by its item name.
const Items& DemoSkin() {
  // Read once from the source tree; the keys are paths relative to the skin folder with forward
  // slashes, such as config/cg.txt, the same names the checker asks for.
  static const Items items = [] {
    Items read;
    const fs::path root = fs::path(VORREL_SOURCE_DIR) / "skins" / "demo";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      read[fs::relative(entry.path(), root).generic_string()] =
          Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return read;
  }();
  return items;
}

std::vector<std::string> Check(const Items& items) {
  // The reader answers false for an item the map lacks, which is how a test makes a file missing.
  const pack::SkinReader read = [&items](const std::string& item, Bytes& bytes) {
    const auto found = items.find(item);
    if (found == items.end()) return false;
    bytes = found->second;
    return true;
  };
  std::vector<std::string> lines;
  for (const pack::Diagnostic& diagnostic : pack::CheckSkin(read)) lines.push_back(pack::FormatDiagnostic(diagnostic));
  return lines;
}

// A configuration the checker passes: one web area, and the one sprite every frame slot names
// (edgeImageN is 9 when absent).
const std::string kClean =
    "[global]\n"            // 1
    "gameheader=play:\n"    // 2
    "linkCount=1\n"         // 3
    "picCount=9\n"          // 4
    "[link1]\n"             // 5
    "type=4\n"              // 6
    "width=10\n"            // 7
    "height=10\n"           // 8
    "[gamePic9]\n"          // 9
    "width=10\n"            // 10
    "height=10\n";          // 11

// One parameterised case: the demo skin with its configuration and some items replaced or removed,
// plus every line the check should print.
struct Case {
  const char* name;
  std::optional<std::string> config;                   // nullopt: no config/cg.txt
  std::map<std::string, std::optional<std::string>> items;  // replaced items; nullopt removes
  std::vector<std::string> expected;
};

// gtest prints a parameter through PrintTo; printing only the name keeps failure output short.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Clean", kClean, {}, {}},
      {"NoConfiguration",
       std::nullopt,
       {},
       {"config/cg.txt: missing: the client shows \"读取ini文件失败\" and does not start"}},
      {"ImagesMissingOrUndecodable",
       kClean,
       {{"config/main1.png", std::nullopt}, {"config/logo.png", "not a picture"}},
       {"config/main1.png: missing (the launcher background; the client does not start)",
        "config/logo.png: is no readable PNG (the title-strip logo; the game window stops setting up)"}},
      {"NoLinkEndsTheClientSilently",
       "[global]\ngameheader=play:\nlinkCount=0\npicCount=9\n",
       {},
       {"config/cg.txt:3: [global] linkCount: below 1: the client ends at start without a message",
        "config/cg.txt:1: [global] edgeImage1: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage2: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage3: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage4: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage5: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage6: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage7: 9 names no sprite (picCount is 0)",
        "config/cg.txt:1: [global] edgeImage8: 9 names no sprite (picCount is 0)"}},
      {"LinkButtonsAndWebAreas",
       "[global]\ngameheader=play:\nlinkCount=4\npicCount=9\n"  // 1-4
       "[link1]\ntype=1\nx=1000\n"                               // 5-7
       "[link2]\ntype=4\nx=-1\n"                                 // 8-10
       "[link3]\ntype=7\n"                                       // 11-12
       "[gamePic9]\nwidth=10\nheight=10\n",                      // 13-15
       {{"config/1_d.png", std::nullopt}},
       {"config/cg.txt:6: [link1] type: config/1_d.png missing (the launcher stops building its buttons at this link)",
        "config/cg.txt:7: warning: [link1] x: the button reaches outside main1.png",
        "config/cg.txt:8: warning: [link2] width: the web area has no size",
        "config/cg.txt:10: warning: [link2] x: the web area reaches outside main1.png",
        "config/cg.txt:12: warning: [link3] type: type 7 creates nothing in the launcher",
        "config/cg.txt:3: warning: [global] linkCount: 1 of the [linkN] sections it asks for are missing; they "
        "create nothing"}},
      {"SpritesAndGameButtons",
       "[global]\ngameheader=play:\nlinkCount=1\npicCount=9\ngameButtonCount=3\nedgeImage1=12\n"  // 1-6
       "[link1]\ntype=4\nwidth=10\nheight=10\n"                                                   // 7-10
       "[gamePic2]\nx=255\nwidth=10\nheight=10\n"                                                 // 11-14
       "[gamePic9]\ny=50\nwidth=10\nheight=30\ninterval=5\n"                                      // 15-19
       "[gamebutton1]\nimage=9\ntype=13\nshortCut=10\n"                                           // 20-23
       "[gamebutton2]\nimage=20\nshortCut=13\n",                                                  // 24-26
       {},
       {"config/cg.txt:6: [global] edgeImage1: 12 names no sprite (picCount is 9)",
        "config/cg.txt:12: warning: [gamePic2] x: rectangle (255,0,10,10) reaches outside the sheet (style.png is "
        "260 x 120)",
        "config/cg.txt:19: [gamePic9] interval: button frame 3 at y 120 reaches outside the sheet (style.png is "
        "260 x 120)",
        "config/cg.txt:22: warning: [gamebutton1] type: type 13 does nothing",
        "config/cg.txt:23: warning: [gamebutton1] shortCut: F10 is a system key and never runs a binding",
        "config/cg.txt:25: [gamebutton2] image: names no sprite (picCount is 9)",
        "config/cg.txt:24: warning: [gamebutton2] type: type 0 does nothing",
        "config/cg.txt:26: warning: [gamebutton2] shortCut: binds no function key (1 to 12)",
        "config/cg.txt:5: warning: [global] gameButtonCount: 1 of the [gamebuttonN] sections it asks for are "
        "missing; they make no buttons"}},
      {"Menus",
       kClean + "[menu1]\ntype=4\ntitle=" + std::string(20, 'm') + "\nshortCut=3\n"  // 12-15
                "[global]\nmenuCount=2\nversion=" + std::string(50, 'v') + "\n",    // 16-18
       {},
       {"config/cg.txt:14: [menu1] title: title and version together are longer than 63 bytes and are cut",
        "config/cg.txt:17: warning: [global] menuCount: 1 of the [menuN] sections it asks for are missing; they "
        "show as empty menu entries",
        "config/cg.txt:17: warning: [global] menuCount: there is no settings button (type 11) to open the menu"}},
      {"TextsAndNumbers",
       "[global]\ngameheader=\nlinkCount=1\npicCount=9\ntitle=" + std::string(130, 't') +  // 1-5
           "\nport=80x\nleft=\nright= -7\n"                                                  // 6-8
           "[link1]\ntype=4\nwidth=10\nheight=10\nurl=" + std::string(300, 'u') +          // 9-13
           "\n[gamePic9]\nwidth=10\nheight=10\n",                                            // 14-16
       {},
       {"config/cg.txt:5: [global] title: 130 bytes; the field keeps 127 and the rest is cut",
        "config/cg.txt:13: [link1] url: 300 bytes; the field keeps 255 and the rest is cut",
        "config/cg.txt:7: warning: [global] left: \"\" is not a number; it reads as 0",
        "config/cg.txt:6: warning: [global] port: \"80x\" is not a number; it reads as 80",
        "config/cg.txt:2: [global] gameheader: empty: the launcher matches no address with it, so the game never starts"}},
      {"SectionsAndKeysNobodyReads",
       "\xEF\xBB\xBF[global]\nstray=1\n" + kClean +  // 1-2, then kClean from line 3
           "Bogus=1\n[link2]\nx=1\n[link01]\n[notes]\n",  // 14-18
       {},
       {"config/cg.txt:1: warning: a byte-order mark stands before the first section header, which is then not "
        "recognised",
        "config/cg.txt:2: warning: stray: stands before any section header; not read",
        "config/cg.txt:14: warning: [gamePic9] Bogus: unknown key",
        "config/cg.txt:17: warning: [link01] not a section the client reads",
        "config/cg.txt:15: warning: [link2] not read (linkCount is 1)",
        "config/cg.txt:18: warning: [notes] not a section the client reads"}},
  };
  return cases;
}

// An empty fixture; each instance only reads its Case through GetParam.
class SkinCheck : public ::testing::TestWithParam<Case> {};

TEST_P(SkinCheck, ReportsEveryFaultWithItsFileAndLine) {
  const Case& c = GetParam();
  // A copy, so the edits of one case leave the shared demo skin unchanged.
  Items items = DemoSkin();
  // Makes sure the demo skin has a configuration, so that replacing it swaps in the new text
  // instead of adding a file.
  ASSERT_TRUE(items.count("config/cg.txt"));
  if (c.config) items["config/cg.txt"] = ToBytes(*c.config);
  else items.erase("config/cg.txt");
  for (const auto& [name, bytes] : c.items) {
    if (bytes) items[name] = ToBytes(*bytes);
    else items.erase(name);
  }
  // Comparing whole vectors checks the count, the text and the order of every line.
  EXPECT_EQ(Check(items), c.expected);
}

// Each instance is named after its case, which is why case names use only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SkinCheck, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The unchanged demo skin must report nothing, not even warnings.
TEST(SkinCheck, PassesTheDemoSkin) { EXPECT_EQ(Check(DemoSkin()), std::vector<std::string>{}); }

TEST(FormatDiagnostic, NamesOnlyWhatThereIs) {
  EXPECT_EQ(pack::FormatDiagnostic({true, "config/cg.txt", 4, "link1", "x", "m"}), "config/cg.txt:4: [link1] x: m");
  EXPECT_EQ(pack::FormatDiagnostic({false, "config/logo.png", 0, "", "", "m"}), "config/logo.png: warning: m");
  EXPECT_EQ(pack::FormatDiagnostic({false, "config/cg.txt", 2, "", "k", "m"}), "config/cg.txt:2: warning: k: m");
}

}  // namespace

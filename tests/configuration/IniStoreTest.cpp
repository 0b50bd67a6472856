#include "configuration/IniStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace configuration {
namespace {

constexpr const char* kAbsent = nullptr;

// A literal with its inner zero bytes kept.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

struct Lookup {
  const char* section;
  const char* key;
  const char* expected;  // kAbsent: the lookup must give the default
};

struct DialectCase {
  const char* name;
  std::string text;
  std::vector<Lookup> lookups;
};

void PrintTo(const DialectCase& c, std::ostream* out) { *out << c.name; }

const std::vector<DialectCase>& DialectCases() {
  static const std::vector<DialectCase> cases = {
      {"BomThenCommentLineIsOneIgnoredLine",
       "\xEF\xBB\xBF; type 1 opens a link, 2 minimises\r\n[global]\r\nlinkCount=2\r\n",
       {{"global", "linkCount", "2"}}},
      {"BomThenHeaderIsNoHeader",
       "\xEF\xBB\xBF[global]\nlinkCount=2\n",
       {{"global", "linkCount", kAbsent}, {"", "linkCount", "2"}}},
      {"BlanksInsideBracketsAreTrimmed", "[ global ]\nk=v\n", {{"global", "k", "v"}}},
      {"TextAfterClosingBracketIsIgnored", "[global] trailing ; text\nk=v\n", {{"global", "k", "v"}}},
      {"HeaderWithoutClosingBracketKeepsSection",
       "[global]\na=1\n[broken\nb=2\n",
       {{"global", "a", "1"}, {"global", "b", "2"}, {"broken", "b", kAbsent}}},
      {"SectionNamesIgnoreCase",
       "[GLOBAL]\na=1\n[global]\nb=2\n",
       {{"global", "a", "1"}, {"Global", "b", "2"}}},
      {"KeyNamesIgnoreCase", "[global]\nLinkcount=4\n", {{"global", "linkCount", "4"}, {"global", "LINKCOUNT", "4"}}},
      {"RepeatedKeyKeepsLastValue",
       "[global]\nloginCenterColor=1\nx=0\nLOGINCENTERCOLOR=2\n",
       {{"global", "loginCenterColor", "2"}}},
      {"RepeatedSectionMergesAndLastValueWins",
       "[g]\nk=1\n[other]\n[G]\nk=2\n",
       {{"g", "k", "2"}}},
      {"LineWithoutEqualsIsIgnored", "[g]\njustakey\nk=1\n", {{"g", "justakey", kAbsent}, {"g", "k", "1"}}},
      {"EmptyKeyNameIsIgnored", "[g]\n=5\n   =6\nk=1\n", {{"g", "", kAbsent}, {"g", "k", "1"}}},
      {"EmptyValueIsKept", "[g]\nkey=\nother=   \n", {{"g", "key", ""}, {"g", "other", ""}}},
      {"SemicolonInsideValueIsOrdinary", "[g]\nkey = a ; b\nk2=#x\n", {{"g", "key", "a ; b"}, {"g", "k2", "#x"}}},
      {"FirstEqualsSplits", "[global]\ngameheader=client=1\n", {{"global", "gameheader", "client=1"}}},
      {"BlanksAroundNamesAndValuesGo",
       "[global]\ngameButtonCount =9\ntitlex= 30\ntype=1 \n\t  indented\t=\tv  w\t \n",
       {{"global", "gameButtonCount", "9"},
        {"global", "titlex", "30"},
        {"global", "type", "1"},
        {"global", "indented", "v  w"}}},
      {"QuotesAreKept", "[g]\nk=\"a b\"\nq='c'\n", {{"g", "k", "\"a b\""}, {"g", "q", "'c'"}}},
      {"HeredocMarkerIsOrdinary",
       "[g]\nk=<<<END\nother=1\nEND\n",
       {{"g", "k", "<<<END"}, {"g", "other", "1"}, {"g", "END", kAbsent}}},
      {"LineFeedsOnly", "[g]\na=1\nb=2\n", {{"g", "a", "1"}, {"g", "b", "2"}}},
      {"CarriageReturnsOnly", "[g]\ra=1 \rb=2\r", {{"g", "a", "1"}, {"g", "b", "2"}}},
      {"CarriageReturnLineFeeds", "[g]\r\na=1 \r\nb=2\r\n", {{"g", "a", "1"}, {"g", "b", "2"}}},
      {"LastLineWithoutLineEnd", "[g]\na=1", {{"g", "a", "1"}}},
      {"ZeroByteEndsText",
       Bytes("[g]\na=12\0b=2\n[h]\nc=3\n"),
       {{"g", "a", "12"}, {"g", "b", kAbsent}, {"h", "c", kAbsent}}},
      {"CommentRunAcrossBlankLines",
       "[g]\n; first\n\n   # second x=1\n\n;third\nk=v\n#k=overwritten\n",
       {{"g", "k", "v"}, {"g", "# second x", kAbsent}, {"g", "#k", kAbsent}}},
      {"KeysBeforeFirstHeaderAreUnnamed",
       "a=1\n[g]\nb=2\n",
       {{"", "a", "1"}, {"g", "a", kAbsent}, {"g", "b", "2"}}},
      {"MultiByteNamesAndValuesAreBytes",
       "[全局]\n标题=游戏 客户端\n",
       {{"全局", "标题", "游戏 客户端"}}},
      {"EmptyText", "", {{"", "a", kAbsent}}},
  };
  return cases;
}

class IniDialect : public ::testing::TestWithParam<DialectCase> {};

TEST_P(IniDialect, ParsesLikeTheDialect) {
  const DialectCase& c = GetParam();
  IniStore store;
  ASSERT_GE(store.Load(c.text.data(), static_cast<long long>(c.text.size())), 0);
  const char* const fallback = "<default>";
  for (const Lookup& lookup : c.lookups) {
    SCOPED_TRACE(std::string("[") + lookup.section + "] " + lookup.key);
    const char* value = store.GetValue(lookup.section, lookup.key, fallback);
    if (lookup.expected == kAbsent) {
      EXPECT_EQ(value, fallback);
    } else {
      ASSERT_NE(value, fallback);
      EXPECT_STREQ(value, lookup.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniDialect, ::testing::ValuesIn(DialectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniStore, DefaultComesBackAsTheSamePointer) {
  const std::string text = "[g]\nk=v\n";
  IniStore store;
  ASSERT_GE(store.Load(text.data(), static_cast<long long>(text.size())), 0);
  const char fallback[] = "fallback";
  EXPECT_EQ(store.GetValue("g", "missing", fallback), fallback);
  EXPECT_EQ(store.GetValue("missing", "k", fallback), fallback);
  EXPECT_EQ(store.GetValue(nullptr, "k", fallback), fallback);
  EXPECT_EQ(store.GetValue("g", nullptr, fallback), fallback);
  EXPECT_EQ(store.GetValue("g", "missing", nullptr), nullptr);
  EXPECT_STREQ(store.GetValue("g", "k", nullptr), "v");
}

TEST(IniStore, NegativeLengthFails) {
  IniStore store;
  EXPECT_LT(store.Load("a=1", -1), 0);
  EXPECT_LT(store.Load("a=1", -2), 0);
  EXPECT_LT(store.Load(nullptr, 3), 0);
  EXPECT_EQ(store.GetValue("", "a", nullptr), nullptr);
  EXPECT_GE(store.Load(nullptr, 0), 0);
}

TEST(IniStore, KeepsItsOwnCopyOfExactlyTheGivenBytes) {
  // No terminating zero in the caller's buffer: the length alone bounds the text.
  std::vector<char> buffer = {'[', 'g', ']', '\n', 'k', '=', '1', '2', '3', '4'};
  IniStore store;
  ASSERT_GE(store.Load(buffer.data(), 8), 0);
  std::memset(buffer.data(), 'x', buffer.size());
  buffer.clear();
  buffer.shrink_to_fit();
  EXPECT_STREQ(store.GetValue("g", "k", nullptr), "12");
}

}  // namespace
}  // namespace configuration

/*
 * Tests configuration::IniStore. Parameterised cases load a text and look keys up through
 * GetValue, or through SectionLine and KeyLine for where headers and keys stood. A miss must
 * return the caller's default pointer itself, which the lookups detect by pointer equality.
 * Further tests cover Load's argument checks, that Load copies only the given bytes, and what Keys
 * returns after keys repeat. PrintTo and the name lambdas make gtest show each case by its name.
 */
#include "configuration/IniStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace configuration {
namespace {

// Marks a lookup expected to miss; only pointer equality with the default counts as a miss.
constexpr const char* kAbsent = nullptr;

// A literal with its inner zero bytes kept.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N - 1 drops the literal's terminating zero but keeps inner ones: Bytes("a\0b") is three bytes,
  // while std::string("a\0b") would be one.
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

// gtest prints a failing parameter through this, so the case name is shown instead of raw bytes.
void PrintTo(const DialectCase& c, std::ostream* out) { *out << c.name; }

const std::vector<DialectCase>& DialectCases() {
  // A static built once and handed to INSTANTIATE_TEST_SUITE_P. Cases worth noting: a BOM before a
  // comment line still leaves a comment, but a BOM before a header hides the header, so its keys
  // go to the unnamed section "". A header without "]" keeps the previous section. A zero byte
  // ends the text, so "a=12\0b=2" gives a=12 and no b. "# second x=1" is a comment, not a key.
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

// Each lookup passes the same "<default>" pointer, so a miss is told apart even from a stored
// value that happened to read "<default>".
TEST_P(IniDialect, ParsesLikeTheDialect) {
  const DialectCase& c = GetParam();
  IniStore store;
  // Load reports success with a non-negative result and takes its length as long long.
  ASSERT_GE(store.Load(c.text.data(), static_cast<long long>(c.text.size())), 0);
  const char* const fallback = "<default>";
  for (const Lookup& lookup : c.lookups) {
    SCOPED_TRACE(std::string("[") + lookup.section + "] " + lookup.key);
    const char* value = store.GetValue(lookup.section, lookup.key, fallback);
    if (lookup.expected == kAbsent) {
      EXPECT_EQ(value, fallback);
    } else {
      // Fails before STREQ so a default pointer is never compared as if it were a found value.
      ASSERT_NE(value, fallback);
      EXPECT_STREQ(value, lookup.expected);
    }
  }
}

// The name lambda makes each case's name its gtest name, which is why all names are plain
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, IniDialect, ::testing::ValuesIn(DialectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Null section or key names give the default, a null default is returned as null, and a found
// value is returned even when the default is null.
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
  // Negative lengths, and a null text with a positive length, are refused.
  EXPECT_LT(store.Load("a=1", -1), 0);
  EXPECT_LT(store.Load("a=1", -2), 0);
  EXPECT_LT(store.Load(nullptr, 3), 0);
  // "a=1" would put a under the unnamed section, so this miss shows the refused loads stored
  // nothing.
  EXPECT_EQ(store.GetValue("", "a", nullptr), nullptr);
  // Null with length 0 is accepted as empty text.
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

// Where the text put things: lines count from 1, and CR, LF and CR LF each end one line.
struct Position {
  const char* section;
  const char* key;  // nullptr: the section's header
  int line;         // 0: absent
};

struct PositionCase {
  const char* name;
  std::string text;
  std::vector<Position> positions;
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

const std::vector<PositionCase>& PositionCases() {
  static const std::vector<PositionCase> cases = {
      {"LineFeeds", "[g]\na=1\n\nb=2\n", {{"g", nullptr, 1}, {"g", "a", 2}, {"g", "b", 4}}},
      {"CarriageReturns", "[g]\ra=1\r\rb=2\r", {{"g", nullptr, 1}, {"g", "a", 2}, {"g", "b", 4}}},
      {"CarriageReturnLineFeeds", "[g]\r\na=1\r\n\r\nb=2\r\n", {{"g", nullptr, 1}, {"g", "a", 2}, {"g", "b", 4}}},
      {"MixedLineEnds", "[g]\r\n\ra=1\n\r\nb=2", {{"g", "a", 3}, {"g", "b", 5}}},
      // The line end under a trimmed or empty value becomes a zero byte: it still counts.
      {"LineEndsUnderValues", "[g]\r\na= \r\nb=\r\nc=3", {{"g", "a", 2}, {"g", "b", 3}, {"g", "c", 4}}},
      {"CommentsBlankAndBrokenLinesCount",
       "; c\n\n# d\n[g]\njunk\n[broken\n  k = v\n",
       {{"g", nullptr, 4}, {"g", "k", 7}}},
      {"RepeatedKeyStandsWhereItsLastValueDoes", "[g]\nk=1\nx=0\nK=2\n", {{"g", "k", 4}}},
      {"RepeatedSectionStandsAtItsFirstHeader", "[g]\na=1\n[h]\n[G]\nb=2\n", {{"g", nullptr, 1}, {"G", "b", 5}}},
      {"HeaderNameOnTheNextLineStandsAtItsBracket", "x=0\n[\n g]\nk=1\n", {{"g", nullptr, 2}, {"g", "k", 4}}},
      {"BomBeforeHeaderLeavesKeysUnnamed",
       "\xEF\xBB\xBF[global]\nlinkCount=2\n",
       {{"global", nullptr, 0}, {"", "linkCount", 2}, {"", nullptr, 0}}},
      {"ZeroByteEndsText", Bytes("[g]\na=1\0\nb=2\n"), {{"g", "a", 2}, {"g", "b", 0}}},
      {"AbsentNamesHaveNoLine", "[g]\na=1\n", {{"h", nullptr, 0}, {"h", "a", 0}, {"g", "b", 0}}},
  };
  return cases;
}

class IniPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(IniPositions, KeepsTheLineOfEachHeaderAndKey) {
  const PositionCase& c = GetParam();
  IniStore store;
  ASSERT_GE(store.Load(c.text.data(), static_cast<long long>(c.text.size())), 0);
  for (const Position& where : c.positions) {
    // The label uses "(header)" when the position checks a section's header line.
    SCOPED_TRACE(std::string("[") + where.section + "] " + (where.key != nullptr ? where.key : "(header)"));
    // A null key checks the section header's line; otherwise it checks the key's line.
    EXPECT_EQ(where.key != nullptr ? store.KeyLine(where.section, where.key) : store.SectionLine(where.section),
              where.line);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniPositions, ::testing::ValuesIn(PositionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniStore, KeysListsEachKeyOnceAsItsLastOccurrenceWroteIt) {
  const std::string text = "[g]\nb=2\nA=1\n[h]\nc=0\n[G]\na = 3\n";
  IniStore store;
  ASSERT_GE(store.Load(text.data(), static_cast<long long>(text.size())), 0);
  const std::vector<IniStore::KeyEntry> keys = store.Keys("G");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].name, "a");
  EXPECT_STREQ(keys[0].value, "3");
  EXPECT_EQ(keys[0].line, 7);
  EXPECT_EQ(keys[1].name, "b");
  EXPECT_STREQ(keys[1].value, "2");
  EXPECT_EQ(keys[1].line, 2);
  EXPECT_TRUE(store.Keys("missing").empty());
  EXPECT_TRUE(store.Keys(nullptr).empty());
  EXPECT_EQ(store.SectionLine(nullptr), 0);
  EXPECT_EQ(store.KeyLine("g", nullptr), 0);
}

}  // namespace
}  // namespace configuration

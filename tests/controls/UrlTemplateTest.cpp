// The address template of both windows' link buttons: percent-encoding the executable's base
// name and expanding "%s" and "%%".
#include "controls/UrlTemplate.h"

#include <gtest/gtest.h>

using controls::ExpandUrlTemplate;
using controls::PercentEncode;

TEST(PercentEncode, KeepsLettersDigitsAndUnderscoreAndEscapesEveryOtherByte) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"my game", "my%20game"},
      {"client_2", "client_2"},
      {"a-b.c~d", "a%2Db%2Ec%7Ed"},
      {"\xE6\x98\x9F", "%E6%98%9F"},  // one three-byte character, byte by byte
      {"", ""},
      {"%", "%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
  EXPECT_EQ(PercentEncode(std::string("a\0b", 3)), "a%00b");
}

TEST(ExpandUrlTemplate, SubstitutesTheNameAndUnescapesOnlyDoublePercent) {
  const struct {
    const char* url;
    const char* out;
  } cases[] = {
      {"https://example.test/?from=%s", "https://example.test/?from=my%20game"},
      {"%s/%s", "my%20game/my%20game"},
      {"100%% sure", "100% sure"},
      {"a%20b%d%x", "a%20b%d%x"},  // other sequences stay as they are
      {"%%s", "%s"},
      {"end%", "end%"},
      {"no template", "no template"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandUrlTemplate(c.url, "my%20game"), c.out) << c.url;
  // No buffer limit: a long name is never cut.
  const std::string longName(1000, 'n');
  EXPECT_EQ(ExpandUrlTemplate("x=%s", longName), "x=" + longName);
}

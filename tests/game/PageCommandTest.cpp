/*
 * Checks how the argument record of a page call becomes a game command, and how the code string at
 * its head becomes an integer. Records store arguments last-first, so Call reverses a first-first
 * list before building one. Across the cases, a lone code of 1 given as a string, Int or UInt
 * quits. The pay-link and title commands take their text from the second-to-last argument, and
 * only when that argument is a string of at most 255 bytes.
 */
#include "game/PageCommand.h"

#include <gtest/gtest.h>

using game::DecodePageCommand;
using game::PageCommand;
using web::ArgumentRecord;
using web::Variant;

namespace {
// The record of a call: arguments given first-first, stored last-first.
ArgumentRecord Call(std::vector<Variant> firstFirst) { return ArgumentRecord(firstFirst.rbegin(), firstFirst.rend()); }
using K = PageCommand::Kind;
}  // namespace

// With exactly two arguments the second-to-last is the code itself, so "4" plus a text sets the
// pay link to "4". With an Int code that same position holds no string and nothing is decoded. I4
// and Double values of 1 decode to the default command, unlike Int and UInt. A string code of "12"
// also gives the default.
TEST(PageCommand, Decoding) {
  const std::string longest(255, 'x');
  const struct {
    const char* what;
    ArgumentRecord record;
    PageCommand expected;
  } cases[] = {
      {"no arguments", {}, {}},
      {"string 1 quits", Call({Variant::String("1")}), {K::Quit, ""}},
      {"string with space and sign", Call({Variant::String("  +1xyz")}), {K::Quit, ""}},
      {"Int 1 quits", Call({Variant::Int(1)}), {K::Quit, ""}},
      {"UInt 1 quits", Call({Variant::UInt(1)}), {K::Quit, ""}},
      {"I4 1 is code 0", Call({Variant::I4(1)}), {}},
      {"double 1 is code 0", Call({Variant::Double(1)}), {}},
      {"string 12 is command 12", Call({Variant::String("12")}), {}},
      {"single string x", Call({Variant::String("x")}), {}},
      {"code 7 with texts", Call({Variant::String("7"), Variant::String("a"), Variant::String("b")}), {}},
      {"4 with text and a third", Call({Variant::String("4"), Variant::String("pay?a=1;b=2"), Variant::String("")}),
       {K::SetPayLink, "pay?a=1;b=2"}},
      {"4 with two arguments takes the code as text", Call({Variant::String("4"), Variant::String("pay?a=1")}),
       {K::SetPayLink, "4"}},
      {"4 alone", Call({Variant::String("4")}), {}},
      {"6 with abc and a number", Call({Variant::String("6"), Variant::String("abc"), Variant::I4(0)}),
       {K::SetTitle, "abc"}},
      {"6 with two arguments", Call({Variant::String("6"), Variant::String("abc")}), {K::SetTitle, "6"}},
      {"6 with Int code and two arguments: the text is no string", Call({Variant::Int(6), Variant::String("abc")}), {}},
      {"text is the second-to-last of four",
       Call({Variant::String("6"), Variant::String("a"), Variant::String("b"), Variant::String("c")}),
       {K::SetTitle, "b"}},
      {"text not a string", Call({Variant::String("6"), Variant::I4(5), Variant::String("")}), {}},
      {"text of 255 bytes fits", Call({Variant::String("6"), Variant::String(longest), Variant{}}),
       {K::SetTitle, longest}},
      {"text of 256 bytes does nothing",
       Call({Variant::String("6"), Variant::String(longest + "x"), Variant{}}), {}},
      {"text ends at a NUL", Call({Variant::String("6"), Variant::String(std::string("ab\0cd", 5)), Variant{}}),
       {K::SetTitle, "ab"}},
  };
  // The case description is streamed into the failure message, so a mismatch names its row.
  for (const auto& c : cases) EXPECT_EQ(DecodePageCommand(c.record), c.expected) << c.what;
}

// ParseCommandCode skips leading whitespace and takes a sign only when a digit follows it, so "-
// 1" gives 0. It stops at the first non-digit, so "\t -6z" gives -6. It saturates at the 32-bit
// signed limits instead of wrapping.
TEST(PageCommand, CodeParsing) {
  EXPECT_EQ(game::ParseCommandCode("42"), 42);
  EXPECT_EQ(game::ParseCommandCode("\t -6z"), -6);
  EXPECT_EQ(game::ParseCommandCode(""), 0);
  EXPECT_EQ(game::ParseCommandCode("- 1"), 0);
  EXPECT_EQ(game::ParseCommandCode("99999999999999999999"), 2147483647);
  EXPECT_EQ(game::ParseCommandCode("-99999999999999999999"), -2147483647 - 1);
  // 2^32 + 1 must not wrap round to 1 and quit the game.
  EXPECT_EQ(game::ParseCommandCode("4294967297"), 2147483647);
}

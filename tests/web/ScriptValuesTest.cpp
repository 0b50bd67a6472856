// What crosses the bridge, without a page: script values to the argument record, the text of
// a page call to its pieces, and the text of a notification.
#include "web/ScriptValues.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::ScriptValue;
using web::Variant;

namespace {

// Aggregate order is kind, text, number, flag; the number and flag stay zero, so only the text
// matters for a string.
ScriptValue Str(std::string text) { return {ScriptValue::Kind::String, std::move(text), 0, false}; }
ScriptValue Num(double number) { return {ScriptValue::Kind::Number, {}, number, false}; }

// Whole numbers from -2147483648 to 2147483647 become I4, so -0.0 becomes I4 0. One past the top,
// 2147483648.0, and fractions stay Double. Null, undefined and other kinds all give an empty
// Variant.
TEST(ScriptValues, ScriptValuesBecomeTheKindsAScriptEngineHandsOver) {
  struct Case {
    ScriptValue in;
    Variant out;
  } cases[] = {
      {Str("1"), Variant::String("1")},
      {Str(""), Variant::String("")},
      {Num(1), Variant::I4(1)},
      {Num(-0.0), Variant::I4(0)},
      {Num(2147483647.0), Variant::I4(2147483647)},
      {Num(-2147483648.0), Variant::I4(-2147483647 - 1)},
      {Num(2147483648.0), Variant::Double(2147483648.0)},
      {Num(1.5), Variant::Double(1.5)},
      {{ScriptValue::Kind::Boolean, {}, 0, true}, Variant::Bool(true)},
      {{ScriptValue::Kind::Null, {}, 0, false}, Variant{}},
      {{ScriptValue::Kind::Undefined, {}, 0, false}, Variant{}},
      {{ScriptValue::Kind::Other, "[object Object]", 0, false}, Variant{}},
  };
  // The message prints the input's text and number, so a failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(web::VariantFromScript(c.in), c.out) << c.in.text << " " << c.in.number;
  // NaN never equals itself, so it is checked by its type and std::isnan rather than through the
  // table.
  const Variant nan = web::VariantFromScript(Num(NAN));
  EXPECT_EQ(nan.type, web::VariantType::Double);
  EXPECT_TRUE(std::isnan(nan.real));
}

TEST(ScriptValues, TheRecordHoldsTheLastArgumentFirst) {
  EXPECT_TRUE(web::RecordFromScriptArguments({}).empty());
  // Input 4, "pay?a=1;b=2", "" comes back as "", "pay?a=1;b=2", 4. The empty string still counts
  // as an argument.
  const web::ArgumentRecord record = web::RecordFromScriptArguments({Num(4), Str("pay?a=1;b=2"), Str("")});
  EXPECT_EQ(record, (web::ArgumentRecord{Variant::String(""), Variant::String("pay?a=1;b=2"), Variant::I4(4)}));
}

TEST(ScriptValues, ArgumentTextIsCutAtColonsWithoutEmptyPieces) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"2:-20,300", {"2", "-20,300"}},
      {"2::5,6:", {"2", "5,6"}},
      {":::a", {"a"}},
      {"", {}},
      {":", {}},
      {"::", {}},
      {"one", {"one"}},
      {"a:b:c:d:e:f:g:h:i", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
  };
  // For example, "2::5,6:" drops both the empty piece between the colons and the trailing one,
  // leaving "2" and "5,6".
  for (const Case& c : cases) EXPECT_EQ(web::SplitArgumentText(c.text), c.pieces) << c.text;
}

TEST(ScriptValues, NotificationTextIsTheCodeAndTheFormattedDetail) {
  EXPECT_EQ(web::FormatNotification(2, "%d,%d", -20, 300), "2:-20,300");
  // With a null format the text is the code alone, with no colon. An empty detail, as in the next
  // line, keeps the colon.
  EXPECT_EQ(web::FormatNotification(3, nullptr), "3");
  EXPECT_EQ(web::FormatNotification(-1, "%s", ""), "-1:");
  // The detail keeps at most 63 bytes.
  EXPECT_EQ(web::FormatNotification(2, "%s", std::string(100, 'x').c_str()), "2:" + std::string(63, 'x'));
  // ...and never half a character: 62 ASCII bytes and a 3-byte character do not fit.
  const std::string cut = web::FormatNotification(2, "%s%s", std::string(62, 'x').c_str(), "\xe4\xb8\xad");
  // 62 bytes plus 3 is 65, over 63, so the whole character is dropped.
  EXPECT_EQ(cut, "2:" + std::string(62, 'x'));
  const std::string fits = web::FormatNotification(2, "%s%s", std::string(60, 'x').c_str(), "\xe4\xb8\xad");
  // 60 bytes plus 3 is exactly 63, so the character is kept.
  EXPECT_EQ(fits, "2:" + std::string(60, 'x') + "\xe4\xb8\xad");
}

}  // namespace

// What start-up shows for each failure of the lower layers: the exact texts and caption, and
// the failures that end the run without a word.
#include "app/StartupMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Holds the message text a failure should produce, or nullptr when none should be shown.
struct Expected {
  const char* text;  // nullptr: nothing is shown
};

// A null expectation requires no message at all. Otherwise the text must match exactly and the
// caption must be "启动失败", the caption every shown failure shares.
void ExpectMessage(const std::optional<app::StartupMessage>& message, const Expected& expected) {
  if (expected.text == nullptr) {
    EXPECT_FALSE(message.has_value());
    return;
  }
  // ASSERT ends only this helper, which keeps the next line from reading an empty optional.
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->text, expected.text);
  EXPECT_EQ(message->caption, "启动失败");
}

// kFileUnopened and kImageUndecodable give no message, just like kNone, so those failures end
// start-up silently.
TEST(StartupMessages, PackageFailures) {
  using package::Failure;
  const std::pair<Failure, Expected> cases[] = {
      {Failure::kNone, {nullptr}},
      {Failure::kFileUnopened, {nullptr}},
      {Failure::kFileUnmapped, {"CreateMapFile fail"}},
      {Failure::kNothingAppended, {"没有附加配置文件,请打包配置文件"}},
      {Failure::kArchiveUnreadable, {"OpenZip失败"}},
      {Failure::kItemUnreadable, {"读取图片失败"}},
      {Failure::kImageUndecodable, {nullptr}},
  };
  for (const auto& [failure, expected] : cases) {
    // Prints the failure's numeric value so a failing row can be identified.
    SCOPED_TRACE(static_cast<int>(failure));
    ExpectMessage(app::StartupMessageFor(failure), expected);
  }
}

// kNoLink is silent here too; RunSequenceTest shows the matching run ends with status 0.
TEST(StartupMessages, ConfigurationFailures) {
  using configuration::Failure;
  const std::pair<Failure, Expected> cases[] = {
      {Failure::kNone, {nullptr}},
      {Failure::kItemUnreadable, {"读取ini文件失败"}},
      {Failure::kTextUnloaded, {"装载ini文件失败"}},
      {Failure::kNoLink, {nullptr}},
  };
  for (const auto& [failure, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(failure));
    ExpectMessage(app::StartupMessageFor(failure), expected);
  }
}

}  // namespace

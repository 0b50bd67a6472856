/*
 * Checks that ReloadLimiter allows reloads until three have happened within a sliding minute and
 * refuses further ones until the oldest ages out. Each test moves a captured time_point that the
 * injected clock lambda returns, so nothing waits on real time.
 */
#include "web/ReloadLimiter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(ReloadLimiter, MoreThanThreeDeathsInAMinuteStopTheReloads) {
  web::ReloadLimiter::Clock::time_point now{};
  web::ReloadLimiter limiter([&] { return now; });
  EXPECT_TRUE(limiter.AllowReload());
  now += 10s;
  EXPECT_TRUE(limiter.AllowReload());
  now += 10s;
  EXPECT_TRUE(limiter.AllowReload());
  now += 39s;  // the fourth within the minute
  // At 59 s, three reloads lie inside the minute, so the fourth is refused, and the call after it
  // is refused too.
  EXPECT_FALSE(limiter.AllowReload());
  EXPECT_FALSE(limiter.AllowReload());
}

TEST(ReloadLimiter, DeathsOlderThanAMinuteNoLongerCount) {
  web::ReloadLimiter::Clock::time_point now{};
  web::ReloadLimiter limiter([&] { return now; });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.AllowReload());
  // Entries exactly 60 s old no longer count, so the minute does not include its starting instant.
  now += 60s;  // the first three are a minute old now
  EXPECT_TRUE(limiter.AllowReload());
  now += 1s;
  EXPECT_TRUE(limiter.AllowReload());
  EXPECT_TRUE(limiter.AllowReload());
  // At 61 s, the reloads made at 60 s, 61 s and 61 s fill the minute again.
  EXPECT_FALSE(limiter.AllowReload());
}

}  // namespace

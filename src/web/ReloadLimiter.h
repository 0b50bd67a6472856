#pragma once
// Whether a view whose web process died may reload its page once more: not when that has
// happened more than three times within a minute, so a page that kills its process every time
// does not loop.
#include <chrono>
#include <deque>
#include <functional>

namespace web {

class ReloadLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxReloads = 3;
  static constexpr std::chrono::seconds kWindow{60};

  explicit ReloadLimiter(std::function<Clock::time_point()> now = &Clock::now);

  // Counts one death of the web process; true while reloading is still allowed.
  bool AllowReload();

 private:
  std::function<Clock::time_point()> now_;
  std::deque<Clock::time_point> deaths_;
};

}  // namespace web

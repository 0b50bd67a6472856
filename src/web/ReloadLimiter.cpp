/*
 * Keeps the times of process deaths in a sliding 60-second window and allows a reload while at
 * most three lie inside it.
 */
#include "web/ReloadLimiter.h"

namespace web {

ReloadLimiter::ReloadLimiter(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

bool ReloadLimiter::AllowReload() {
  const Clock::time_point now = now_();
  while (!deaths_.empty() && now - deaths_.front() >= kWindow) deaths_.pop_front();
  deaths_.push_back(now);
  // For example, the fourth death within 60 seconds makes the size 4, so the reload is refused.
  return static_cast<int>(deaths_.size()) <= kMaxReloads;
}

}  // namespace web

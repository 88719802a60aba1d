#include "platform/background_task.h"

#include <time.h>

#include <cstdint>
#include <utility>

namespace {

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

constexpr std::int64_t kIntervalNs = 30'000'000;  // 30 ms

// The coarse clock costs a few nanoseconds, little beside the shortest pass of a loop, and its resolution of a
// few milliseconds is enough here. So it is read on every call: in a slow loop (one booking-script run per pass)
// the windows paint in time after the first pass already, not only after a fixed number of passes.
std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

void RuntimeSetBackgroundTaskHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void RuntimeBackgroundTask() {
  static std::int64_t last = 0;  // nothing painted yet: the first due call paints at once
  auto& handler = Handler();
  if (!handler) return;
  const std::int64_t now = NowNs();
  if (now - last < kIntervalNs) return;
  last = now;
  handler();
}

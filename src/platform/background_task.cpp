#include "platform/background_task.h"

#include <chrono>
#include <utility>

namespace {

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

// Reading the clock on every call would cost more than the work of a short row, so it is read every few
// calls. Few enough that a slow loop still paints in time: a hand-over calls the hook ten times per booking,
// and a booking script that takes a second per run must not leave the windows unpainted for minutes.
constexpr unsigned kCallsPerClockRead = 8;
constexpr auto kInterval = std::chrono::milliseconds(30);

}  // namespace

void RuntimeSetBackgroundTaskHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void RuntimeBackgroundTask() {
  static unsigned calls = 0;
  static std::chrono::steady_clock::time_point last;  // none yet: the first look may paint at once
  if (++calls % kCallsPerClockRead != 0) return;
  auto& handler = Handler();
  if (!handler) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last < kInterval) return;
  last = now;
  handler();
}

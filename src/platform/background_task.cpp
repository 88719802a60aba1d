#include "platform/background_task.h"

#include <chrono>
#include <utility>

namespace {

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

// Reading the clock on every call would cost more than the work of a short row; look only every 1024 calls.
constexpr unsigned kCallsPerClockRead = 1024;
constexpr auto kInterval = std::chrono::milliseconds(30);

}  // namespace

void RuntimeSetBackgroundTaskHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void RuntimeBackgroundTask() {
  static unsigned calls = 0;
  static auto last = std::chrono::steady_clock::now();
  if (++calls % kCallsPerClockRead != 0) return;
  auto& handler = Handler();
  if (!handler) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last < kInterval) return;
  last = now;
  handler();
}

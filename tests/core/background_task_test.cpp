// The background-task hook lets the windows paint during long loops, also when each pass takes long.

#include "platform/background_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Hand-overs to a slow booking script: every booking takes longer than the painting interval, and each calls
// the hook ten times (eight parameters, the row's cut, the row's end). The windows paint once per booking.
TEST(BackgroundTask, SlowPassesPaintEveryPass) {
  int paints = 0;
  RuntimeSetBackgroundTaskHandler([&paints] { ++paints; });
  for (int booking = 0; booking < 3; ++booking) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    for (int call = 0; call < 10; ++call) RuntimeBackgroundTask();
  }
  RuntimeSetBackgroundTaskHandler({});
  EXPECT_EQ(paints, 3);
}

}  // namespace

// The GUI test program. It makes no QApplication of its own: each test starts and stops the runtime, which
// makes one, as the program does.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // ctest sets the offscreen platform; a test program started by hand gets it too.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

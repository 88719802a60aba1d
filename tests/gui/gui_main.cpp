// The GUI test program. It makes no QApplication of its own: each test starts and stops the runtime, which
// makes one, as the program does.

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace {

// The offscreen platform says for every window what it cannot do (raise it, grab the keyboard, ...); those lines
// say nothing about the program and would bury the ones that do.
QtMessageHandler qtDefault = nullptr;
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg &&
      (message.startsWith("This plugin does not support") || message.startsWith("QStandardPaths: XDG_RUNTIME_DIR"))) {
    return;
  }
  qtDefault(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  // ctest sets the offscreen platform; a test program started by hand gets it too.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qtDefault = qInstallMessageHandler(QuietOffscreen);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

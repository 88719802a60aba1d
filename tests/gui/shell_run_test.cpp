// The whole run in process: start-up in its order, the event loop, and the stop in its order, ended by the
// user's ways out; and the two places where an exception can reach the top.

#include <QAction>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "import/main_window.h"
#include "shell/file_types.h"
#include "shell/menu_bar.h"
#include "shell/startup.h"

using namespace guitest;

namespace {

// What the framework holds at one step of the run.
struct Snapshot {
  ShellStep step;
  std::optional<FileTypeRegistration> fileType;  // "special/any" as registered
  bool menuBar = false;                           // the one Menü instance exists
  std::string appClass;                           // the application object's class, empty for none
  MenuBar* appMenuBar = nullptr;
  Window* mainWindow = nullptr;  // the open main window
  MenuBar* windowMenuBar = nullptr;
};

Snapshot Take(ShellStep step) {
  Snapshot s{step, RuntimeFindFileType("special/any"), Menü::HasInstance()};
  if (Application* app = RuntimeAppObject()) {
    s.appClass = app->ClassName();
    s.appMenuBar = app->GetMenuBar();
  }
  s.mainWindow = RuntimeGetImplicitWindow(Fenster1::kKlassenname);
  if (s.mainWindow != nullptr) s.windowMenuBar = s.mainWindow->GetMenuBar();
  return s;
}

Fenster1& MainWindow() { return RuntimeCheckCast<Fenster1>(RuntimeGetImplicitWindow(Fenster1::kKlassenname)); }

class ShellRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeSetModalServices(&modal);
    SetShellObserver([this](ShellStep step) {
      steps.push_back(Take(step));
      if (onStep) onStep(step);
    });
    // The report of an unhandled exception shows a message; see what the run holds while it is shown.
    modal.onMessage = [this](const std::string&) { atReport = Take(ShellStep::MainReturned); };
  }

  void TearDown() override {
    SetShellObserver({});
    RuntimeSetModalServices(nullptr);
    // The run stops everything it started; nothing may be left for the next test.
    EXPECT_FALSE(FileTypes::pSpecialAny);
    EXPECT_FALSE(Menü::HasInstance());
  }

  std::vector<ShellStep> Steps() const {
    std::vector<ShellStep> order;
    for (const Snapshot& s : steps) order.push_back(s.step);
    return order;
  }
  const Snapshot& At(ShellStep step) const {
    for (const Snapshot& s : steps) {
      if (s.step == step) return s;
    }
    throw std::logic_error("step not taken");
  }

  FakeModalServices modal;
  std::vector<Snapshot> steps;
  std::function<void(ShellStep)> onStep;  // runs after each step, once the step is recorded
  std::optional<Snapshot> atReport;
};

const std::vector<ShellStep> kWholeRun{ShellStep::FileTypeRegistered, ShellStep::AppObjectRegistered,
                                       ShellStep::MainWindowOpened,   ShellStep::MainReturned,
                                       ShellStep::FileTypeReleased,   ShellStep::MenuBarReleased};

// The ways a user ends a run; each must go through the same stop.
struct WayOut {
  const char* name;
  void (*take)();
};

const WayOut kWaysOut[] = {
    {"Beenden", [] {
       QAction* quit = MenuAction(MainWindow(), "FileQuit");
       ASSERT_NE(quit, nullptr);
       ASSERT_EQ(quit->text(), "Beenden");
       quit->trigger();
     }},
    {"Ende", [] { Click(MainWindow().btn_quit()); }},
    {"CloseBox", [] { MainWindow().Widget()->close(); }},
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

class ShellWayOutTest : public ShellRunTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ShellWayOutTest, StartsInOrderRunsTheLoopAndStopsInOrder) {
  const WayOut way = GetParam();
  onStep = [way](ShellStep step) {
    if (step == ShellStep::MainWindowOpened) Later(way.take);
  };

  EXPECT_EQ(UmsatzboteMain(), 0);

  ASSERT_EQ(Steps(), kWholeRun);
  const FileTypeRegistration specialAny{"special/any", "????", "????", ""};
  auto registered = [&](const Snapshot& s) {
    return s.fileType && s.fileType->name == specialAny.name && s.fileType->macCreator == specialAny.macCreator &&
           s.fileType->macType == specialAny.macType && s.fileType->extensions == specialAny.extensions;
  };

  // Start-up: the file type first, alone.
  const Snapshot& typed = At(ShellStep::FileTypeRegistered);
  EXPECT_TRUE(registered(typed));
  EXPECT_FALSE(typed.menuBar);
  EXPECT_EQ(typed.appClass, "");
  EXPECT_EQ(typed.mainWindow, nullptr);

  // Then the application object, with the menu bar made for it; still no window.
  const Snapshot& app = At(ShellStep::AppObjectRegistered);
  EXPECT_TRUE(registered(app));
  EXPECT_TRUE(app.menuBar);
  EXPECT_EQ(app.appClass, "App");
  EXPECT_NE(app.appMenuBar, nullptr);
  EXPECT_EQ(app.mainWindow, nullptr);

  // Then the main window, showing the very bar the application object has.
  const Snapshot& opened = At(ShellStep::MainWindowOpened);
  ASSERT_NE(opened.mainWindow, nullptr);
  EXPECT_EQ(opened.windowMenuBar, app.appMenuBar);
  EXPECT_EQ(opened.appMenuBar, app.appMenuBar);

  // The loop has ended; the type stays registered until the stop withdraws it, before the bar goes.
  EXPECT_TRUE(registered(At(ShellStep::MainReturned)));
  EXPECT_TRUE(At(ShellStep::MainReturned).menuBar);
  EXPECT_FALSE(At(ShellStep::FileTypeReleased).fileType);
  EXPECT_TRUE(At(ShellStep::FileTypeReleased).menuBar);
  EXPECT_FALSE(At(ShellStep::MenuBarReleased).menuBar);

  EXPECT_TRUE(modal.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Run, ShellWayOutTest, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellRunTest, AnExceptionInStartUpIsReportedAndTheStopStillRunsInFull) {
  bool loopRan = false;
  onStep = [&loopRan](ShellStep step) {
    if (step != ShellStep::FileTypeRegistered) return;
    // Posted before the failure: it would run if the event loop were ever entered.
    Later([&loopRan] { loopRan = true; });
    throw std::runtime_error("Probe: Start gescheitert");
  };

  EXPECT_EQ(UmsatzboteMain(), 1);

  EXPECT_EQ(Steps(), (std::vector<ShellStep>{ShellStep::FileTypeRegistered, ShellStep::MainReturned,
                                             ShellStep::FileTypeReleased, ShellStep::MenuBarReleased}));
  EXPECT_FALSE(loopRan);
  ASSERT_EQ(modal.messages.size(), 1u);
  EXPECT_NE(modal.messages[0].find("Probe: Start gescheitert"), std::string::npos) << modal.messages[0];
  // While the report was shown: no application object, no window, the stop not begun.
  ASSERT_TRUE(atReport);
  EXPECT_EQ(atReport->appClass, "");
  EXPECT_FALSE(atReport->menuBar);
  EXPECT_EQ(atReport->mainWindow, nullptr);
  EXPECT_TRUE(atReport->fileType);
  EXPECT_FALSE(At(ShellStep::FileTypeReleased).fileType);
}

TEST_F(ShellRunTest, AnExceptionOfATypeOutsideTheStandardLibraryIsReportedAsWell) {
  struct KeinStandardFehler {};
  onStep = [](ShellStep step) {
    if (step == ShellStep::FileTypeRegistered) throw KeinStandardFehler{};
  };

  EXPECT_EQ(UmsatzboteMain(), 1);

  EXPECT_EQ(Steps(), (std::vector<ShellStep>{ShellStep::FileTypeRegistered, ShellStep::MainReturned,
                                             ShellStep::FileTypeReleased, ShellStep::MenuBarReleased}));
  ASSERT_EQ(modal.messages.size(), 1u);
  EXPECT_EQ(modal.messages[0].rfind("Unerwarteter Fehler", 0), 0u) << modal.messages[0];
}

TEST_F(ShellRunTest, AnExceptionFromAHandlerEndsTheLoopIsReportedAndTheStopStillRunsInFull) {
  onStep = [](ShellStep step) {
    if (step != ShellStep::MainWindowOpened) return;
    Later([] {
      // A handler that fails the way the program's own do, with an exception nobody catches.
      Fenster1& window = MainWindow();
      window.btn_save().SetActionHandler([] { throw std::out_of_range("Probe: Index außerhalb der Liste"); });
      Click(window.btn_save());
    });
  };

  EXPECT_EQ(UmsatzboteMain(), 1);

  EXPECT_EQ(Steps(), kWholeRun);
  ASSERT_EQ(modal.messages.size(), 1u);
  EXPECT_NE(modal.messages[0].find("Probe: Index außerhalb der Liste"), std::string::npos) << modal.messages[0];
  // Reported after the loop ended and before the stop: everything still there.
  ASSERT_TRUE(atReport);
  EXPECT_EQ(atReport->appClass, "App");
  EXPECT_TRUE(atReport->fileType);
  EXPECT_TRUE(atReport->menuBar);
  EXPECT_FALSE(At(ShellStep::FileTypeReleased).fileType);
  EXPECT_FALSE(At(ShellStep::MenuBarReleased).menuBar);
}

}  // namespace

#pragma once
// Helpers for tests of windows, controls and menus: a fixture that starts and stops the runtime with answered
// modal services, running the event loop until something holds, acting from the loop, real clicks and keys.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/modal.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace guitest {

// Records every message and answers file choices from a queue (none, as on cancel, when it is empty).
class FakeModalServices : public ModalServices {
 public:
  std::vector<std::string> messages;
  std::vector<std::string> fileTypeNames;  // the type name each file choice was given
  std::deque<std::optional<std::string>> fileAnswers;
  std::function<void(const std::string&)> onMessage;  // runs while the "box" is shown

  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    if (onMessage) onMessage(text);
  }

  std::optional<std::string> ChooseFile(const std::string& fileTypeName) override {
    fileTypeNames.push_back(fileTypeName);
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return answer;
  }
};

// Starts the runtime before each test and stops it after, with FakeModalServices answering the modal boxes.
// A test that wants the exit status calls StopRuntime() itself; one that runs several start-stop rounds calls
// StartRuntime() and StopRuntime() for each.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartRuntime()); }
  void TearDown() override { StopRuntime(); }

  bool StartRuntime() {
    if (!started_) {
      if (!RuntimeInit()) return false;
      started_ = true;
      RuntimeSetModalServices(&modal);
    }
    return true;
  }

  // Stops the runtime (once) and returns what RuntimeExit returned.
  int StopRuntime() {
    if (started_) {
      RuntimeSetModalServices(nullptr);
      exitStatus = RuntimeExit();
      started_ = false;
    }
    return exitStatus;
  }

  FakeModalServices modal;
  int exitStatus = -1;

 private:
  bool started_ = false;
};

// Delivers events until cond() holds or the time is up; returns cond().
inline bool ProcessEventsUntil(const std::function<bool()>& cond, int timeoutMs = 5000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!cond()) {
    if (deadline.hasExpired()) return cond();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Delivers the events waiting now (and those they post), without waiting for more.
inline void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Runs fn from the event loop after ms milliseconds: to act while RuntimeRun, ShowModal or a dialog waits.
inline void Later(std::function<void()> fn, int ms = 0) { QTimer::singleShot(ms, qApp, std::move(fn)); }

namespace detail {
struct Poll {
  std::function<bool()> step;
  std::function<void()> timedOut;
  QDeadlineTimer deadline;
  int intervalMs;
  bool stopped = false;
};

inline void Tick(const std::shared_ptr<Poll>& p) {
  if (p->stopped) return;
  if (p->step()) {
    p->stopped = true;
  } else if (p->deadline.hasExpired()) {
    p->stopped = true;
    p->timedOut();
  } else {
    QTimer::singleShot(p->intervalMs, qApp, [p] { Tick(p); });
  }
}
}  // namespace detail

// From the event loop, calls step() every intervalMs until it returns true; if it has not by timeoutMs, calls
// timedOut() instead. For acting while a modal wait runs. The returned function ends the polling early.
inline std::function<void()> PollFromLoop(std::function<bool()> step, std::function<void()> timedOut, int timeoutMs,
                                          int intervalMs = 10) {
  auto p = std::make_shared<detail::Poll>(
      detail::Poll{std::move(step), std::move(timedOut), QDeadlineTimer(timeoutMs), intervalMs});
  QTimer::singleShot(0, qApp, [p] { detail::Tick(p); });
  return [p] { p->stopped = true; };
}

// Calls fn with the modal widget of class D as soon as one is shown. If none comes in time the test fails
// and whatever modal widget there is gets closed, so that the test cannot hang.
template <class D>
void WhenModalShown(std::function<void(D*)> fn, int timeoutMs = 5000) {
  PollFromLoop(
      [fn = std::move(fn)] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible()) return false;
        if (!d->isActiveWindow() && !QTest::qWaitForWindowActive(d, 1000)) QApplication::setActiveWindow(d);
        fn(d);
        return true;
      },
      [] {
        ADD_FAILURE() << "no modal " << D::staticMetaObject.className() << " was shown";
        if (QWidget* any = QApplication::activeModalWidget()) any->close();
      },
      timeoutMs);
}

// A real click on the control's widget: press and release through Qt's event delivery.
inline void Click(RectControl& control) { QTest::mouseClick(control.Widget(), Qt::LeftButton); }

// Makes the window the active one, so that key presses and shortcuts reach it.
inline bool Activate(Window& window) {
  QWidget* w = window.Widget();
  w->activateWindow();
  if (!QTest::qWaitForWindowActive(w, 1000)) QApplication::setActiveWindow(w);
  return QApplication::activeWindow() == w;
}

// Presses a key combination in the window (at its focus widget), shortcuts included, as the user does.
inline void PressKeys(Window& window, const QKeySequence& keys) {
  QWidget* target = window.Widget()->focusWidget() != nullptr ? window.Widget()->focusWidget() : window.Widget();
  QTest::keySequence(target, keys);
}

// The window's menu bar as shown, and the action of the item or menu of that name in it (nullptr if none).
inline QMenuBar* ShownMenuBar(Window& window) { return window.Widget()->findChild<QMenuBar*>(); }
inline QAction* MenuAction(Window& window, const QString& name) {
  QMenuBar* bar = ShownMenuBar(window);
  if (bar == nullptr) return nullptr;
  for (QAction* action : bar->findChildren<QAction*>()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

// A window for tests: the class name is given, and Layout, CreateControls and Open run the functions given.
class TestWindow : public Window {
 public:
  explicit TestWindow(std::string className = "TestWindow.TestWindow") : className_(std::move(className)) {}
  std::string ClassName() const override { return className_; }

  std::function<void(TestWindow&)> onLayout, onCreateControls, onOpen;

  void Layout() override {
    if (onLayout) onLayout(*this);
  }
  void CreateControls() override {
    if (onCreateControls) onCreateControls(*this);
  }
  void Event_Open() override {
    if (onOpen) onOpen(*this);
  }

  // Adds a control of class C under the name with the properties, as the windows of the program do.
  template <class C>
  C& Add(const std::string& name, const PropertyList& properties = {}) {
    auto control = std::make_unique<C>();
    control->Constructor();
    _AddControl(name, std::move(control));
    C& c = Control<C>(name);
    RuntimeMassPropertySetter(c, properties);
    return c;
  }

 private:
  std::string className_;
};

}  // namespace guitest

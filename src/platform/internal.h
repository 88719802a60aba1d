#pragma once
// What the parts of the platform share among themselves and nobody else uses: the dispatch of program code
// from events, the framework's event loops, and the list of windows it holds. Free of Qt types, like every
// header under src/.

#include <exception>
#include <functional>
#include <memory>
#include <vector>

struct Color;
class MenuBar;
class ModalServices;
class QColor;
class QWidget;
class Window;

namespace platform {

// True between RuntimeInit and RuntimeExit.
bool RuntimeStarted();
// True once the process has begun to end through exit(), as Qt ends it when its display goes away. From then on
// Qt's own objects may already be torn down, so the framework calls into Qt no more.
bool ProcessEnding();
// Throws RuntimeError when the runtime has not been started (no application object of Qt to build on).
void RequireRuntime();

// Runs program code that an event reached (a click, a menu choice). An exception that escapes it must not cross
// Qt's event loop: it is kept, every loop of the framework is asked to end, and RuntimeRun (or a pending
// ShowModal) rethrows it. While a kept exception waits, no further program code runs.
void Dispatch(const std::function<void()>& code);
bool HandlerFailed();

// Runs events until done() is true, the application is quitting, or a handler failed.
void RunLoopUntil(const std::function<bool()>& done);
// Makes every running loop of the framework look at its condition again.
void WakeLoops();
bool QuitRequested();

// Marks program code on the stack (a handler, a modal wait): closed windows are deleted only when there is
// none, so that no code runs on a window that is gone.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// The framework's hold on windows.
void HoldWindow(Window* window);     // now open
void ReleaseWindow(Window* window);  // closed: no longer found, deleted later
void ForgetWindow(Window* window);   // being destroyed
const std::vector<Window*>& OpenWindows();

// A menu bar as one window shows it: a QMenuBar built from the MenuItem tree and rebuilt when the tree changes.
// When the tree goes away, gone() is called and the view is left empty.
class MenuView {
 public:
  virtual ~MenuView() = default;
  virtual QWidget* Widget() const = 0;
};
std::unique_ptr<MenuView> NewMenuView(MenuBar& bar, QWidget* window, std::function<void()> gone);

// The modal services in use: the ones a test installed, or the real dialogs.
ModalServices& ActiveModalServices();
bool ModalServicesReplaced();

// The edit field that has the keyboard focus, or nullptr (the Edit menu acts on it).
QWidget* FocusedEditField();

// A colour of the property lists (0xRRGGBB) as Qt takes it.
QColor ToQColor(Color color);

}  // namespace platform

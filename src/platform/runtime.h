#pragma once
// The runtime: start and shutdown, framework initialisation, the application object, the event loop, quitting,
// the report of unhandled exceptions and the registry of file types.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class MenuBar;

class Application {
 public:
  virtual ~Application() = default;
  virtual std::string ClassName() const { return "Application"; }
  void SetMenuBar(MenuBar* bar) { menu_bar_ = bar; }  // not owned
  MenuBar* GetMenuBar() const { return menu_bar_; }

 private:
  MenuBar* menu_bar_ = nullptr;
};

// Starts the runtime. Without a display it prints one line to standard error and returns false. Every start is
// matched by RuntimeExit; a process may start and stop the runtime more than once.
bool RuntimeInit();
// Initialises the framework and calls startup exactly once before it returns.
void RunFrameworkInitialization(const std::function<void()>& startup);
// Runs the event loop until the application quits. An exception thrown by a handler ends the loop and is
// rethrown from here.
void RuntimeRun();
// Asks the event loop to end; RuntimeExit will return the status.
void Quit(int status = 0);
// Shuts the runtime down: deletes every window, the application object and the file-type registry. Returns the
// exit status: the one asked for by Quit (0 when none was, or when the last window was closed), 1 after a
// reported exception.
int RuntimeExit();
// Reports an exception that escaped to the top: a modal message box with its text, one line on standard error.
void RuntimeUnhandledException(std::exception_ptr error);
// An exception that a handler threw while events were delivered outside RuntimeRun (tests that click and
// process events themselves), or none; taking it clears it.
std::exception_ptr RuntimeTakeHandlerException();

// The framework holds the application object from its registration to RuntimeExit.
void RuntimeRegisterAppObject(std::unique_ptr<Application> app);
Application* RuntimeAppObject();

struct FileTypeRegistration {
  std::string name, macCreator, macType, extensions;
};
void RuntimeRegisterFileType(const std::string& name, const std::string& macCreator, const std::string& macType,
                             const std::string& extensions);
void RuntimeDeregisterFileType(const std::string& name);
std::optional<FileTypeRegistration> RuntimeFindFileType(std::string_view name);

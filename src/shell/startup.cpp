#include "shell/startup.h"

#include <exception>
#include <memory>
#include <utility>

#include "import/main_window.h"
#include "platform/runtime.h"
#include "shell/app.h"
#include "shell/file_types.h"
#include "shell/menu_bar.h"

namespace {

std::function<void(ShellStep)> observer;

void Observe(ShellStep step) {
  if (observer) observer(step);
}

}  // namespace

void SetShellObserver(std::function<void(ShellStep)> shellObserver) { observer = std::move(shellObserver); }

int UmsatzboteMain() {
  // Without a display there is nothing to show; the runtime has said why.
  if (!RuntimeInit()) return 1;
  _Main();
  Observe(ShellStep::MainReturned);
  // The file type goes first: its destructor withdraws the registration while the runtime still runs.
  FileTypes::pSpecialAny.reset();
  Observe(ShellStep::FileTypeReleased);
  Menü::ReleaseInstance();
  Observe(ShellStep::MenuBarReleased);
  return RuntimeExit();
}

void _Main() {
  try {
    RunFrameworkInitialization(_Startup);
    RuntimeRun();
  } catch (...) {
    RuntimeUnhandledException(std::current_exception());
  }
}

void _Startup() {
  _InitFileTypes();
  Observe(ShellStep::FileTypeRegistered);
  _NewAppInstance();
  Observe(ShellStep::AppObjectRegistered);
  _MakeDefaultView();
  Observe(ShellStep::MainWindowOpened);
}

void _InitFileTypes() { FileTypes::_Initialize(); }

void _NewAppInstance() {
  auto app = std::make_unique<App>();
  app->SetMenuBar(&Menü::MenüInstance());
  RuntimeRegisterAppObject(std::move(app));
}

void _MakeDefaultView() {
  // The framework holds the open window; the program keeps no reference to it.
  Fenster1::Fenster1Instance();
}

#include "platform/runtime.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/background_task.h"
#include "platform/internal.h"
#include "platform/modal.h"
#include "platform/ui.h"

namespace {

// Everything the runtime holds between RuntimeInit and RuntimeExit. RuntimeExit empties it, so that a process
// (a test program) can start and stop the runtime again and again.
struct RuntimeState {
  QApplication* app = nullptr;
  bool ownsApp = false;
  bool started = false;
  std::unique_ptr<QTranslator> translator;

  bool quitRequested = false;
  int exitStatus = 0;
  bool reported = false;  // an unhandled exception was reported: the run failed
  std::exception_ptr handlerException;

  std::vector<QEventLoop*> loops;  // the framework's running loops, outermost first
  bool running = false;            // inside RuntimeRun
  int busy = 0;                    // program code on the stack
  bool purgePosted = false;
  std::vector<Window*> open;
  std::vector<Window*> closed;

  std::unique_ptr<Application> appObject;
  std::vector<FileTypeRegistration> fileTypes;
};

// Never destroyed: a menu bar or window still alive at the end of the process may ask for it while static
// objects are being torn down.
RuntimeState& S() {
  static RuntimeState& state = *new RuntimeState;
  return state;
}

// Qt keeps references to these for the application object's whole life. The program reads no command line,
// so Qt sees none either.
int qtArgc = 1;
char qtProgramName[] = "umsatzbote";
char* qtArgv[] = {qtProgramName, nullptr};

// Set by the exit handler below. Kept apart from RuntimeState: RuntimeExit empties that, and the flag must hold
// until the process is gone.
bool processEnding = false;

void MarkProcessEnding() { processEnding = true; }

constexpr const char* kNoDisplay = "Umsatzbote braucht eine grafische Anzeige: ";

// Whether a display is named at all; otherwise why not. Whether the one named can be reached is learnt while Qt
// starts: if it cannot, Qt's fatal message is caught below.
bool DisplayAvailable(std::string& reason) {
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;  // QT_QPA_PLATFORM: chosen explicitly (offscreen for tests)
  }
  reason = "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.";
  return false;
}

// While Qt starts, its messages are held back: a fatal one means it found no usable display after all, and then
// one line says so and the program ends with status 1 instead of aborting. Otherwise they are passed on.
QtMessageHandler previousHandler = nullptr;
std::vector<std::tuple<QtMsgType, QString>> heldMessages;

std::string DisplayName() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return display;
  if (wayland != nullptr && *wayland != '\0') return wayland;
  return "(keine)";
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%sdie Anzeige %s ist nicht erreichbar.\n", kNoDisplay, DisplayName().c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  heldMessages.emplace_back(type, message);
}

void PassOnHeldMessages() {
  for (const auto& [type, message] : heldMessages) {
    if (previousHandler != nullptr) previousHandler(type, QMessageLogContext(), message);
  }
  heldMessages.clear();
}

// Drops what the user does, wherever it comes from, while the background-task hook lets the windows paint. The
// window system's input Qt holds back by itself (ExcludeUserInputEvents); this also stops input that reaches
// Qt's own queue (posted events, sent ones) from starting a second send or editing a field mid-send.
class UserInputBlocker : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
        return true;
      default:
        return false;
    }
  }
};

void PaintWithoutUserInput() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  UserInputBlocker blocker;
  app->installEventFilter(&blocker);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  app->removeEventFilter(&blocker);
}

void LoadGermanQtTexts(RuntimeState& s) {
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator.get());
    s.translator = std::move(translator);
  }
}

void PurgeClosedWindows() {
  auto& s = S();
  if (s.busy > 0 || s.closed.empty()) return;
  auto dead = std::move(s.closed);
  s.closed.clear();
  for (Window* window : dead) delete window;
}

void PostPurge() {
  auto& s = S();
  if (s.purgePosted || s.app == nullptr || s.closed.empty()) return;
  s.purgePosted = true;
  QMetaObject::invokeMethod(
      s.app,
      [] {
        S().purgePosted = false;
        PurgeClosedWindows();
      },
      Qt::QueuedConnection);
}

std::string Describe(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unbekannter Fehler";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

bool RuntimeInit() {
  auto& s = S();
  if (s.started) return true;
  // Registered after the program's static objects were made, so it runs before they are destroyed: a menu bar
  // destroyed then learns that Qt may be gone already.
  static const bool exitHandler = std::atexit(MarkProcessEnding) == 0;
  static_cast<void>(exitHandler);
  if (QCoreApplication::instance() == nullptr) {
    std::string reason;
    if (!DisplayAvailable(reason)) {
      std::fprintf(stderr, "%s%s\n", kNoDisplay, reason.c_str());
      return false;
    }
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    s.app = new QApplication(qtArgc, qtArgv);
    qInstallMessageHandler(previousHandler);
    PassOnHeldMessages();
    s.ownsApp = true;
  } else {
    s.app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (s.app == nullptr) {
      std::fprintf(stderr, "%sdas Programm läuft ohne Fenster-Anwendung.\n", kNoDisplay);
      return false;
    }
    s.ownsApp = false;
  }
  // Whether to end when the last window closes is decided below (ReleaseWindow), with the framework's loops.
  s.app->setQuitOnLastWindowClosed(false);
  // Someone outside asked Qt itself to quit (the session ending): end the run like a Quit.
  QObject::connect(s.app, &QCoreApplication::aboutToQuit, s.app, [] {
    if (!S().quitRequested) Quit(0);
  });
  LoadGermanQtTexts(s);
  s.started = true;
  return true;
}

void RunFrameworkInitialization(const std::function<void()>& startup) {
  platform::RequireRuntime();
  // Long loops of the program call the hook; it lets the windows paint, never takes user input, so that no
  // click can start a second run of a handler while one is working.
  RuntimeSetBackgroundTaskHandler(PaintWithoutUserInput);
  if (startup) startup();
}

void RuntimeRun() {
  platform::RequireRuntime();
  auto& s = S();
  s.running = true;
  platform::RunLoopUntil([] { return false; });
  s.running = false;
  if (s.handlerException) std::rethrow_exception(std::exchange(s.handlerException, nullptr));
}

void Quit(int status) {
  auto& s = S();
  s.quitRequested = true;
  s.exitStatus = status;
  platform::WakeLoops();
}

int RuntimeExit() {
  auto& s = S();
  const int status = s.reported ? 1 : s.exitStatus;
  RuntimeSetBackgroundTaskHandler({});
  // Windows first: their widgets must go before the application object of Qt.
  while (!s.open.empty() || !s.closed.empty()) {
    Window* window = !s.open.empty() ? s.open.back() : s.closed.back();
    delete window;  // ~Window takes it off the lists
  }
  s.appObject.reset();
  s.fileTypes.clear();
  if (s.translator) QCoreApplication::removeTranslator(s.translator.get());
  s.translator.reset();
  if (s.app != nullptr) QObject::disconnect(s.app, &QCoreApplication::aboutToQuit, s.app, nullptr);
  if (s.ownsApp) delete s.app;
  s = RuntimeState{};
  return status;
}

void RuntimeUnhandledException(std::exception_ptr error) {
  auto& s = S();
  const std::string text = Describe(error);
  std::fprintf(stderr, "Umsatzbote: unbehandelter Fehler: %s\n", text.c_str());
  std::fflush(stderr);
  s.reported = true;
  if (s.started || platform::ModalServicesReplaced()) MsgBox("Unerwarteter Fehler: " + text);
}

std::exception_ptr RuntimeTakeHandlerException() { return std::exchange(S().handlerException, nullptr); }

void RuntimeRegisterAppObject(std::unique_ptr<Application> app) { S().appObject = std::move(app); }

Application* RuntimeAppObject() { return S().appObject.get(); }

void RuntimeRegisterFileType(const std::string& name, const std::string& macCreator, const std::string& macType,
                             const std::string& extensions) {
  auto& types = S().fileTypes;
  FileTypeRegistration reg{name, macCreator, macType, extensions};
  for (auto& t : types) {
    if (t.name == name) {
      t = std::move(reg);
      return;
    }
  }
  types.push_back(std::move(reg));
}

void RuntimeDeregisterFileType(const std::string& name) {
  auto& types = S().fileTypes;
  std::erase_if(types, [&](const FileTypeRegistration& t) { return t.name == name; });
}

std::optional<FileTypeRegistration> RuntimeFindFileType(std::string_view name) {
  for (const auto& t : S().fileTypes) {
    if (t.name == name) return t;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------

namespace platform {

bool RuntimeStarted() { return S().started; }

bool ProcessEnding() { return processEnding; }

void RequireRuntime() {
  if (!S().started) throw RuntimeError("Die Laufzeit ist nicht gestartet");
}

void Dispatch(const std::function<void()>& code) {
  auto& s = S();
  if (s.handlerException || !code) return;
  BusyScope busy;
  try {
    code();
  } catch (...) {
    if (!s.handlerException) s.handlerException = std::current_exception();
    WakeLoops();
  }
}

bool HandlerFailed() { return static_cast<bool>(S().handlerException); }

void RunLoopUntil(const std::function<bool()>& done) {
  auto& s = S();
  QEventLoop loop;
  // The loop leaves the list however it ends, so that WakeLoops never reaches a loop that is gone.
  struct Listed {
    QEventLoop* loop;
    explicit Listed(QEventLoop* l) : loop(l) { S().loops.push_back(l); }
    ~Listed() { std::erase(S().loops, loop); }
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;
  } listed(&loop);
  while (!done() && !s.quitRequested && !s.handlerException) {
    // -1: Qt itself is quitting and will run no loop any more.
    if (loop.exec() == -1) {
      s.quitRequested = true;
      break;
    }
  }
}

void WakeLoops() {
  for (QEventLoop* loop : S().loops) loop->exit(0);
}

bool QuitRequested() { return S().quitRequested; }

BusyScope::BusyScope() { ++S().busy; }

BusyScope::~BusyScope() {
  if (--S().busy == 0) PostPurge();
}

void HoldWindow(Window* window) { S().open.push_back(window); }

void ReleaseWindow(Window* window) {
  auto& s = S();
  auto it = std::find(s.open.begin(), s.open.end(), window);
  if (it == s.open.end()) return;
  s.open.erase(it);
  s.closed.push_back(window);
  PostPurge();
  // With no window left to act in, the application ends, as the user cannot reach it any more.
  const bool anyVisible = std::any_of(s.open.begin(), s.open.end(), [](Window* w) {
    return w->Widget() != nullptr && w->Widget()->isVisible();
  });
  if (s.running && !anyVisible && !s.quitRequested) Quit(0);
}

void ForgetWindow(Window* window) {
  auto& s = S();
  std::erase(s.open, window);
  std::erase(s.closed, window);
}

const std::vector<Window*>& OpenWindows() { return S().open; }

}  // namespace platform

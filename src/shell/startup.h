#pragma once
// The run of the program from process start to exit: the runtime starts, the framework initialises itself and
// calls _Startup, the event loop runs until the application quits, and the stop releases the file type, then
// the menu bar, and shuts the runtime down.

#include <functional>

// The whole run. Returns the process exit status: the one the runtime's shutdown gives (0 after "Beenden" or
// "Ende", 1 after a reported exception), or 1 when there is no display to start on (one line on standard error
// says so). Reads no command line and no environment variable of its own.
int UmsatzboteMain();

// Framework initialisation with _Startup, then the event loop. Whatever escapes either goes to the runtime's
// report of unhandled exceptions, and _Main returns normally, so that the stop still runs.
void _Main();

// Start-up, called by the framework while it initialises: _InitFileTypes, _NewAppInstance, _MakeDefaultView,
// in this order. An exception ends start-up where it happens.
void _Startup();
void _InitFileTypes();    // "special/any" registered
void _NewAppInstance();   // App with the one Menü as its menu bar, registered with the framework
void _MakeDefaultView();  // the main window, opened; the framework holds it

// The steps of a run, for tests that watch it. The observer runs after each step; nothing in the program
// watches. An exception thrown by the observer during start-up acts like a failing start-up step.
enum class ShellStep {
  FileTypeRegistered,
  AppObjectRegistered,
  MainWindowOpened,
  MainReturned,
  FileTypeReleased,
  MenuBarReleased,
};
void SetShellObserver(std::function<void(ShellStep)> observer);

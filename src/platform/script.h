#pragma once
// Script runs by number. Script N is the first executable file named N in the script folders; a run starts it
// with its parameters as arguments (never through a shell), standard input from /dev/null, and returns when it
// has ended. A run that cannot start, or that ends with a status other than 0 or by a signal, throws
// ScriptError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A failed script run. what() is a short German reason for the user: the script not found (with the places
// looked in), not startable, "endete mit Status 3", "durch Signal 9 beendet", or a parameter that cannot be
// passed whole; when the script wrote to its standard error, the last of that follows on further lines.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts a run of script number that takes parameters; the handle names it in the calls below.
std::int32_t RuntimeStartParamScript(std::int32_t number);
// Add a parameter after those added before; an integer passes as its decimal text. A text with a NUL character
// or over the system's limit for one argument throws ScriptError, and the run is dropped.
void RuntimeAddIntegerScriptParam(std::int32_t handle, std::int32_t value);
void RuntimeAddStringScriptParam(std::int32_t handle, const std::string& value);
// Runs the script with its parameters in order and returns when it has ended; the handle is spent either way.
void RuntimeCompleteParamScriptExecute(std::int32_t handle);
// Runs script number without parameters.
void RuntimeScriptExecute(std::int32_t number);

// The folders searched for scripts, in order. The default (also after an empty list): the user's
// $XDG_DATA_HOME/umsatzbote/scripts (~/.local/share/umsatzbote/scripts), then scripts/ beside the program,
// then ../share/umsatzbote/scripts relative to the program. Tests point it at their own scripts.
void RuntimeSetScriptFolders(std::vector<std::string> folders);

#include "platform/script.h"

#include "platform/background_task.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

extern char** environ;

namespace {

struct PendingRun {
  std::int32_t number = 0;
  std::vector<std::string> params;
};

// Runs started and not yet run, and where scripts are looked for. The program runs scripts from its one
// user-interface thread only.
struct Registry {
  std::unordered_map<std::int32_t, PendingRun> runs;
  std::int32_t last_handle = 0;
  std::vector<std::string> folders;  // empty: the default search
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

// How much of the script's standard error the message keeps: its end, where the reason usually stands.
constexpr std::size_t kStderrTail = 4096;

// The folder of the program's executable; it does not move while the program runs, so it is looked up once.
const std::string& ProgramFolder() {
  static const std::string folder = [] {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
  }();
  return folder;
}

std::vector<std::string> DefaultScriptFolders() {
  std::vector<std::string> folders;
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    data = std::string(home) + "/.local/share";
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    data = std::string(pw->pw_dir) + "/.local/share";
  }
  if (!data.empty()) folders.push_back(data + "/umsatzbote/scripts");
  if (const std::string& program = ProgramFolder(); !program.empty()) {
    folders.push_back(program + "/scripts");
    folders.push_back(std::filesystem::path(program + "/../share/umsatzbote/scripts").lexically_normal().string());
  }
  return folders;
}

std::vector<std::string> ScriptFolders() {
  const Registry& r = TheRegistry();
  return r.folders.empty() ? DefaultScriptFolders() : r.folders;
}

// The first executable file named after the number, or ScriptError.
std::string FindScript(std::int32_t number) {
  const std::vector<std::string> folders = ScriptFolders();
  const std::string name = std::to_string(number);
  std::string not_executable;
  for (const std::string& folder : folders) {
    std::string path = folder + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::access(path.c_str(), X_OK) == 0) return path;
    if (not_executable.empty()) not_executable = std::move(path);
  }
  if (!not_executable.empty()) throw ScriptError("Skript " + not_executable + " ist nicht ausführbar");
  std::string places;
  for (const std::string& folder : folders) places += (places.empty() ? "" : ", ") + folder;
  throw ScriptError("Skript " + name + " nicht gefunden (gesucht in: " + places + ")");
}

// What the script wrote to its standard error, of which only the end is kept.
struct StderrTail {
  std::string bytes;
  bool cut = false;  // more came before

  void Append(const char* data, std::size_t n) {
    bytes.append(data, n);
    if (bytes.size() > 2 * kStderrTail) {
      bytes.erase(0, bytes.size() - kStderrTail);
      cut = true;
    }
  }

  // The last kStderrTail bytes, begun at a character boundary, without trailing white space; empty when the
  // script wrote nothing but white space.
  std::string Text() const {
    std::size_t from = bytes.size() > kStderrTail ? bytes.size() - kStderrTail : 0;
    while (from < bytes.size() && (static_cast<unsigned char>(bytes[from]) & 0xC0) == 0x80) ++from;
    std::size_t end = bytes.size();
    while (end > from && std::isspace(static_cast<unsigned char>(bytes[end - 1]))) --end;
    if (end == from) return {};
    return (cut || from > 0 ? "…" : "") + bytes.substr(from, end - from);
  }
};

// How often the windows get a chance to paint while a script runs; the hook itself keeps its own pace.
constexpr int kPaintIntervalMs = 30;

// A descriptor closed when it goes out of scope; -1 holds none.
struct OwnedFd {
  int fd;
  explicit OwnedFd(int f) : fd(f) {}
  ~OwnedFd() {
    if (fd >= 0) ::close(fd);
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
};

// A descriptor that becomes readable when the process ends, or -1 where the kernel has none (before Linux 5.3).
int OpenProcessHandle(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Waits for the script to end, keeping the end of what it writes to its standard error, and lets the windows
// paint meanwhile. The run ends when the script ends: once its status is known, what is already in the pipe is
// taken and the pipe let go, so a process that the script left behind (and that holds the pipe open, writing
// or not) never holds the run. Returns the script's wait status; a status that cannot be learnt throws.
int CollectStderrAndWait(const std::string& path, pid_t pid, int fd, StderrTail& captured) {
  ::fcntl(fd, F_SETFL, O_NONBLOCK);  // the pipe has no other status flag to keep
  char chunk[16384];
  // Takes what the pipe holds, at most a pipe's worth, so that a writer as fast as this reader cannot keep the
  // wait from looking at the script. False once the pipe is at its end.
  auto drain = [&]() {
    for (int reads = 0; reads < 8;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n > 0) {
        captured.Append(chunk, static_cast<std::size_t>(n));
        ++reads;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return n < 0 && errno == EAGAIN;
    }
    return true;
  };
  const OwnedFd handle(OpenProcessHandle(pid));
  const int process = handle.fd;
  bool pipe_open = true;
  int status = 0;
  for (;;) {
    pollfd p[2] = {{pipe_open ? fd : -1, POLLIN, 0}, {process, POLLIN, 0}};
    // Without a process handle the end is noticed by asking; after the pipe's end, soon, as the script is
    // then about to end or has ended.
    const int timeout = process >= 0 || pipe_open ? kPaintIntervalMs : 1;
    if (::poll(p, 2, timeout) > 0 && p[0].revents != 0) pipe_open = drain();
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      const std::string reason = SystemReason(errno);
      throw ScriptError("Skript " + path + " ist beendet, aber sein Status ist unbekannt: " + reason);
    }
    RuntimeBackgroundTask();
  }
  if (pipe_open) drain();
  return status;
}

// A SIGCHLD set to "ignore" (it survives exec, and some launchers leave it so) makes the kernel reap every
// script at once, and its status is lost. The program wants every status, so it takes the default back.
// A handler of SIGCHLD that someone installed is kept; only its "do not wait" flag goes.
void KeepChildStatuses() {
  struct sigaction current {};
  if (::sigaction(SIGCHLD, nullptr, &current) != 0) return;
  const bool ignored = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
  if (!ignored && (current.sa_flags & SA_NOCLDWAIT) == 0) return;
  if (ignored) current.sa_handler = SIG_DFL;
  current.sa_flags &= ~SA_NOCLDWAIT;
  ::sigaction(SIGCHLD, &current, nullptr);
}

void Run(std::int32_t number, const std::vector<std::string>& params) {
  const std::string path = FindScript(number);

  std::vector<char*> argv;
  argv.reserve(params.size() + 2);
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& p : params) argv.push_back(const_cast<char*>(p.c_str()));
  argv.push_back(nullptr);

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw ScriptError("Skript " + path + " kann nicht gestartet werden: " + SystemReason(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  // The script starts with no signal blocked and broken pipes fatal as usual, whatever this process does.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  KeepChildStatuses();
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (error != 0) {
    ::close(pipe_fds[0]);
    if (error == E2BIG) throw ScriptError("Die Parameter für Skript " + path + " sind zusammen zu lang");
    throw ScriptError("Skript " + path + " kann nicht gestartet werden: " + SystemReason(error));
  }

  const OwnedFd error_output(pipe_fds[0]);
  StderrTail captured;
  const int status = CollectStderrAndWait(path, pid, error_output.fd, captured);

  std::string reason;
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    reason = "Skript " + path + " endete mit Status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    reason = "Skript " + path + " wurde durch Signal " + std::to_string(WTERMSIG(status)) + " beendet";
  }
  if (reason.empty()) return;
  if (const std::string tail = captured.Text(); !tail.empty()) reason += "\n" + tail;
  throw ScriptError(reason);
}

PendingRun TakeRun(std::int32_t handle) {
  Registry& r = TheRegistry();
  const auto it = r.runs.find(handle);
  if (it == r.runs.end()) throw std::invalid_argument("no script run with handle " + std::to_string(handle));
  PendingRun run = std::move(it->second);
  r.runs.erase(it);
  return run;
}

// Whether one argument of this size fits: Linux takes at most 32 pages per argument, its NUL included.
bool FitsOneArgument(const std::string& value) {
  static const auto limit = static_cast<std::size_t>(32 * ::sysconf(_SC_PAGESIZE));
  return value.size() + 1 <= limit;
}

}  // namespace

std::int32_t RuntimeStartParamScript(std::int32_t number) {
  Registry& r = TheRegistry();
  r.last_handle = r.last_handle == INT32_MAX ? 1 : r.last_handle + 1;
  r.runs[r.last_handle] = PendingRun{number, {}};
  return r.last_handle;
}

void RuntimeAddIntegerScriptParam(std::int32_t handle, std::int32_t value) {
  RuntimeAddStringScriptParam(handle, std::to_string(value));
}

void RuntimeAddStringScriptParam(std::int32_t handle, const std::string& value) {
  Registry& r = TheRegistry();
  const auto it = r.runs.find(handle);
  if (it == r.runs.end()) throw std::invalid_argument("no script run with handle " + std::to_string(handle));
  const std::string position = std::to_string(it->second.params.size() + 1);
  const char* fault = value.find('\0') != std::string::npos ? " enthält ein NUL-Zeichen"
                      : !FitsOneArgument(value)              ? " ist zu lang"
                                                             : nullptr;
  if (fault != nullptr) {
    const std::int32_t number = it->second.number;
    r.runs.erase(it);
    throw ScriptError("Parameter " + position + " für Skript " + std::to_string(number) + fault +
                      " und kann nicht übergeben werden");
  }
  it->second.params.push_back(value);
}

void RuntimeCompleteParamScriptExecute(std::int32_t handle) {
  const PendingRun run = TakeRun(handle);
  Run(run.number, run.params);
}

void RuntimeScriptExecute(std::int32_t number) { Run(number, {}); }

void RuntimeSetScriptFolders(std::vector<std::string> folders) {
  Registry& r = TheRegistry();
  r.folders = std::move(folders);
}

// Runs of real little scripts (tests/data/scripts): what arrives as arguments, and how failures read.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "import/booking_bridge.h"
#include "platform/files.h"
#include "platform/script.h"
#include "temp_dir.h"

namespace {

using Texte = std::vector<std::string>;

const std::string kScripts = UMSATZBOTE_TEST_DATA "/scripts";

// Sets an environment variable for one test and puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Script 168 of tests/data/scripts records its arguments into the file named by UMSATZBOTE_TEST_ARGS.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override { RuntimeSetScriptFolders({kScripts}); }
  void TearDown() override { RuntimeSetScriptFolders({}); }

  // The arguments of the last recorded run; none when no run recorded any.
  std::optional<Texte> Recorded() const {
    if (!std::filesystem::exists(dir_.Path() + "/args")) return std::nullopt;
    const std::string bytes = dir_.Read("args");
    Texte args;
    for (std::size_t from = 0; from < bytes.size();) {
      const std::size_t nul = bytes.find('\0', from);
      args.push_back(bytes.substr(from, nul - from));
      from = nul + 1;
    }
    return args;
  }

  std::string RunFailure(const std::function<void()>& run) {
    try {
      run();
    } catch (const ScriptError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no ScriptError";
    return {};
  }

  TempDir dir_;
  ScopedEnv args_file_{"UMSATZBOTE_TEST_ARGS", dir_.Path() + "/args"};
};

TEST_F(ScriptRun, EightTextsArriveVerbatimInOrder) {
  const Texte texte = {"05.03.2008", "", "$(touch x)", "a;b", "\"", "'", "\\ `id`", "Müller  "};
  std::vector<Variant> werte(texte.begin(), texte.end());
  buchungViaSkript(werte);
  EXPECT_EQ(Recorded(), texte);
}

TEST_F(ScriptRun, ParameterKinds) {
  buchungViaSkript({Variant(std::string("a")), Variant(std::int32_t{-42}), Variant(std::string("b")), Variant(1.5)});
  EXPECT_EQ(Recorded(), (Texte{"a", "-42", "b", "1.5"}));

  buchungViaSkript({});
  EXPECT_EQ(Recorded(), Texte{});
}

TEST_F(ScriptRun, FailuresNameTheirReason) {
  struct Case {
    std::int32_t script;
    Texte expected_parts;
  };
  const Case cases[] = {
      {404, {"Skript 404 nicht gefunden (gesucht in: " + kScripts + ")"}},
      {5, {"Skript " + kScripts + "/5 ist nicht ausführbar"}},
      {3, {"Skript " + kScripts + "/3 endete mit Status 3\nKonto nicht gefunden"}},
      {9, {"Skript " + kScripts + "/9 wurde durch Signal 9 beendet"}},
      {1, {"Skript " + kScripts + "/1 endete mit Status 1\n…xxx", "xxx\nletzte Zeile"}},  // 1 MB of stderr
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string message = RunFailure([&] { RuntimeScriptExecute(c.script); });
    for (const std::string& part : c.expected_parts) EXPECT_NE(message.find(part), std::string::npos) << message;
    EXPECT_LT(message.size(), 5000u);
  }
}

TEST_F(ScriptRun, ParameterThatCannotPassWholeFailsBeforeTheRun) {
  const std::string with_nul("a\0b", 3);
  const std::string too_long(300000, 'x');
  EXPECT_EQ(RunFailure([&] { buchungViaSkript({Variant(std::string("ok")), Variant(with_nul)}); }),
            "Parameter 2 für Skript 168 enthält ein NUL-Zeichen und kann nicht übergeben werden");
  EXPECT_EQ(RunFailure([&] { buchungViaSkript({Variant(too_long)}); }),
            "Parameter 1 für Skript 168 ist zu lang und kann nicht übergeben werden");
  // Each fits alone, but together they are far over what the system takes for one program start.
  const std::vector<Variant> together(100, Variant(std::string(100000, 'x')));
  EXPECT_EQ(RunFailure([&] { buchungViaSkript(together); }),
            "Die Parameter für Skript " + kScripts + "/168 sind zusammen zu lang");
  EXPECT_EQ(Recorded(), std::nullopt);
}

// The script gets /dev/null as its standard input, whatever this process reads from, and none of the program's
// own descriptors: neither an open statement file nor either end of the pipe that takes its standard error.
TEST_F(ScriptRun, ScriptGetsNothingOfTheProgramButItsArguments) {
  const std::string eingabe = dir_.Write("eingabe", "geheim");
  const std::unique_ptr<TextInputStream> offen = FolderItem(eingabe).OpenAsTextFile();
  const int own_stdin = dup(0);
  const int file = open(eingabe.c_str(), O_RDONLY);
  ASSERT_TRUE(own_stdin >= 0 && file >= 0 && dup2(file, 0) == 0);
  close(file);
  const std::int32_t lauf = RuntimeStartParamScript(7);
  RuntimeAddStringScriptParam(lauf, eingabe);
  EXPECT_NO_THROW(RuntimeCompleteParamScriptExecute(lauf));
  dup2(own_stdin, 0);
  close(own_stdin);
  EXPECT_EQ(dir_.Read("args"), "stdin /dev/null\n");
}

// A script that leaves a process behind holding its standard error open: the run ends with the script, and
// the message still carries what the script wrote.
TEST_F(ScriptRun, ProcessLeftBehindDoesNotHoldUpTheRun) {
  EXPECT_NE(RunFailure([] { RuntimeScriptExecute(6); }).find("/6 endete mit Status 4\nBank X antwortet nicht"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/args")) << "the run waited for the process left behind";
}

// A process left behind that keeps writing to the script's error output: the run still ends with the script.
TEST_F(ScriptRun, ProcessLeftBehindThatKeepsWritingDoesNotHoldUpTheRun) {
  EXPECT_NO_THROW(RuntimeScriptExecute(10));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() + "/args")) << "the run waited for the process left behind";
}

// Started with SIGCHLD ignored (a setting that survives exec), the kernel would reap every script at once and
// take its status with it; a failing script must still fail.
TEST_F(ScriptRun, FailuresAreSeenWhenTheProgramInheritsAnIgnoredSigchld) {
  struct sigaction ignore {}, inherited {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGCHLD, &ignore, &inherited), 0);
  for (const auto& [script, reason] : {std::pair{3, "/3 endete mit Status 3"}, {9, "/9 wurde durch Signal 9 beendet"}}) {
    const std::string message = RunFailure([script = script] { RuntimeScriptExecute(script); });
    EXPECT_NE(message.find(reason), std::string::npos) << message;
  }
  EXPECT_NO_THROW(RuntimeScriptExecute(7));
  sigaction(SIGCHLD, &inherited, nullptr);
}

TEST_F(ScriptRun, DefaultSearchStartsInTheUsersFolder) {
  const ScopedEnv data_home("XDG_DATA_HOME", dir_.Path());
  RuntimeSetScriptFolders({});

  const std::string users = dir_.Path() + "/umsatzbote/scripts";
  const std::string beside = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/scripts";
  const std::string message = RunFailure([] { RuntimeScriptExecute(4711); });
  EXPECT_NE(message.find("(gesucht in: " + users + ", " + beside + ", "), std::string::npos) << message;

  std::filesystem::create_directories(users);
  ASSERT_EQ(chmod(dir_.Write("umsatzbote/scripts/4711", "#!/bin/sh\nexit 0\n").c_str(), 0755), 0);
  EXPECT_NO_THROW(RuntimeScriptExecute(4711));
}

// The script shipped with the program: one line of eight tab-separated fields per booking.
TEST_F(ScriptRun, ShippedScriptAppendsOneLinePerBooking) {
  RuntimeSetScriptFolders({UMSATZBOTE_TEST_DATA "/../../scripts"});
  const ScopedEnv data_home("XDG_DATA_HOME", dir_.Path());

  auto buchung = [](const Texte& t) { return std::vector<Variant>(t.begin(), t.end()); };
  buchungViaSkript(buchung({"05.03.2008", "06.03.2008", "350", "Giro", "Unbekannt", "Sonstiges", "Bäcker", "%s\\n"}));
  buchungViaSkript(buchung({"a", "b", "", "d", "e", "f", "g\th", "i\nj"}));
  // Control characters pass the reader unchanged and must not cut or join anything either.
  buchungViaSkript(buchung({"x\036y", "\037", "\r\n", "\t", "\036\n", "\\036", "-n", "\037\t\037"}));
  EXPECT_EQ(dir_.Read("umsatzbote/buchungen.tsv"),
            "05.03.2008\t06.03.2008\t350\tGiro\tUnbekannt\tSonstiges\tBäcker\t%s\\n\n"
            "a\tb\t\td\te\tf\tg h\ti j\n"
            "x\036y\t\037\t  \t \t\036 \t\\036\t-n\t\037 \037\n");
  EXPECT_NE(RunFailure([&] { buchungViaSkript(buchung({"nur", "drei", "Felder"})); }).find("endete mit Status 2"),
            std::string::npos);
}

}  // namespace

// Handing bookings to a booking script that only exits 0, side by side with a bare posix_spawn and waitpid
// of the same script with the same arguments: what the hand-over adds to each run.
//
//   build/bench/script_run_bench [benchmark flags]

#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "import/booking_bridge.h"
#include "platform/script.h"
#include "side_by_side.h"

extern char** environ;

namespace {

// Each repetition runs exactly this many iterations, so the median time of one iteration is the
// cost of handing over one booking.
constexpr int kBookings = 1000;

// Eight texts in booking order (datum, valuta, betrag, von_konto, nach_konto, kategorie,
// zahlungspartner, zweck). Both benchmarks pass these same values.
const std::vector<std::string> kBuchung = {"05.03.2008", "06.03.2008",      "350",
                                           "Girokonto",  "Unbekannt",       "Lebensmittel",
                                           "B\xC3\xA4" "ckerei M\xC3\xBCller", "Kartenzahlung Filiale Hauptstra\xC3\x9F" "e 12"};

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "umsatzbote-bench-XXXXXX").string();
  const std::string dir = mkdtemp(pattern.data());
  // The file bears the booking script's number, 168, and lies in the folder that is then made the
  // only script folder.
  const std::string script = dir + "/168";
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  // The script gets the execute bit and does nothing but exit 0, so each timed run costs only the
  // start and the wait.
  chmod(script.c_str(), 0755);
  RuntimeSetScriptFolders({dir});

  // Built once, outside the timed loop. Every value holds a string, so each one goes over as a
  // text parameter.
  const std::vector<Variant> werte(kBuchung.begin(), kBuchung.end());
  benchmark::RegisterBenchmark("buchungViaSkript", [&](benchmark::State& state) {
    for (auto _ : state) buchungViaSkript(werte);
  })->Iterations(kBookings)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond)->UseRealTime();

  benchmark::RegisterBenchmark("PosixSpawnWaitpid", [&](benchmark::State& state) {
    // argv is built once: the script's path as argv[0], then the eight values, then the
    // terminating null.
    std::vector<char*> args{const_cast<char*>(script.c_str())};
    for (const std::string& t : kBuchung) args.push_back(const_cast<char*>(t.c_str()));
    args.push_back(nullptr);
    for (auto _ : state) {
      pid_t pid = 0;
      int status = 0;
      // A failed spawn, a failed wait or a nonzero status ends the repetition with an error, so a
      // broken run is not timed.
      if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, args.data(), environ) != 0 ||
          waitpid(pid, &status, 0) != pid || status != 0) {
        state.SkipWithError("the script did not run");
        break;
      }
    }
  })->Iterations(kBookings)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMicrosecond)->UseRealTime();

  MedianRecorder recorder;
  RunSideBySide(argc, argv, recorder);

  // Seconds gives 0 for a benchmark that did not run, and PrintRatio then prints nothing.
  const double ours = recorder.Seconds("buchungViaSkript");
  const double bare = recorder.Seconds("PosixSpawnWaitpid");
  std::printf("\nPer booking: hand-over %.1f us, bare posix_spawn + waitpid %.1f us\n", ours * 1e6, bare * 1e6);
  // Target 1.10: handing over a booking may cost at most 10% more than the bare spawn and wait.
  PrintRatio("Hand-over against bare posix_spawn + waitpid", ours, bare, 1.10);

  RuntimeSetScriptFolders({});
  std::filesystem::remove_all(dir);
  return 0;
}

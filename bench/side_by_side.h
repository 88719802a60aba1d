#pragma once
// Runs the registered benchmarks with their repetitions interleaved at random, so that a passing load on the
// machine falls on both sides of a comparison alike, and keeps each benchmark's median time for the ratios
// printed at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class MedianRecorder : public benchmark::ConsoleReporter {
 public:
  MedianRecorder() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_per_iteration[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Median seconds of one iteration, by the benchmark's name; 0 when it did not run.
  double Seconds(const std::string& name) const {
    const auto it = seconds_per_iteration.find(name);
    return it == seconds_per_iteration.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_per_iteration;
};

// Benchmark's own flags, with interleaving on unless the command line says otherwise.
inline void RunSideBySide(int argc, char** argv, MedianRecorder& recorder) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
}

inline void PrintRatio(const char* what, double ours, double reference, double target) {
  if (ours <= 0 || reference <= 0) return;
  const double ratio = ours / reference;
  std::printf("%s: %.3fx (target at most %.2fx) %s\n", what, ratio, target, ratio <= target ? "ok" : "OVER");
}

// Reading a large statement and building its bookings (with a hand-over that does nothing), side by side with
// mawk cutting the same file's fields; the peak memory of one such run; and the building of the same short rows
// under a header of nine columns and under one of 100,000, side by side.
//
//   build/bench/booking_run_bench [benchmark flags]
//
// The statement (1,000,000 rows, about 140 MB, ISO 8859-1, quoted fields, umlauts) is written into a temporary
// folder at the start and removed at the end. The short rows are built in memory, read already.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/booking_builder.h"
#include "import/statement_reader.h"
#include "side_by_side.h"

extern char** environ;

namespace {

constexpr int kRows = 1000000;
constexpr int kShortRows = 100000;
constexpr int kWideColumns = 100000;

// Writes the statement: a header and kRows data rows of varied, realistic fields, in ISO 8859-1.
void WriteStatement(const std::string& path) {
  static const char* const kPartner[] = {"B\xE4" "ckerei M\xFCller", "Stadtwerke D\xFCsseldorf AG",
                                         "Arbeitgeber GmbH", "Krankenkasse S\xFC" "d",
                                         "M\xF6" "belhaus Gr\xF6\xDF" "er KG", "Tankstelle Wei\xDF"};
  static const char* const kZweck[] = {"Kartenzahlung Filiale Hauptstra\xDF" "e 12", "Abschlag Strom Kundennr. 4711",
                                       "Gehalt Lohnabrechnung", "Beitrag Versicherung Police 123456",
                                       "\xDC" "berweisung Rechnung Nr. 98765", "Lastschrift Kraftstoff S\xE4" "ule 4"};
  static const char* const kKategorie[] = {"Lebensmittel", "Wohnen", "Einkommen", "Versicherung", "Haushalt", "Auto"};
  static const char* const kUnterkategorie[] = {"", "Strom", "Gehalt", "", "M\xF6" "bel", "Tanken"};

  std::string out =
      "\"Buchungstag\";\"Datum\";\"Valuta\";\"Zahlungspflichtiger/-empf\xE4nger\";\"Verwendungszweck\";"
      "\"Betrag\";\"W\xE4hrung\";\"Kategorie\";\"Unterkategorie\"\r\n";
  out.reserve(150u * kRows);
  char row[512];
  for (int i = 0; i < kRows; ++i) {
    const int k = i % 6;
    const int day = 1 + i % 28;
    const int month = 1 + (i / 28) % 12;
    const int year = 2000 + (i / 336) % 20;
    const int cents = static_cast<int>((std::int64_t{i} * 7919) % 250000);
    const int n = std::snprintf(
        row, sizeof row,
        "\"%02d.%02d.%d\";\"%02d.%02d.%d\";\"%d.%d.%d\";\"%s\";\"%s %d/%d\";\"%s%d,%02d\";\"EUR\";\"%s\";\"%s\"\r\n",
        day, month, year, day, month, year, day, month, year, kPartner[k], kZweck[k], i, year, k % 2 == 0 ? "-" : "",
        cents / 100, cents % 100, kKategorie[k], kUnterkategorie[k]);
    out.append(row, static_cast<std::size_t>(n));
  }
  std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// One whole run of the program's work on the file: read, then build, handing every booking to nothing.
void ReadAndBuild(const std::string& path) {
  std::vector<std::string> zeilen;
  std::int32_t anz_zeilen = 0;
  if (const auto fehler = StatementLesen(FolderItem(path), zeilen, anz_zeilen)) {
    std::fprintf(stderr, "%s\n", fehler->c_str());
    std::exit(1);
  }
  BuchungenErzeugen(zeilen, anz_zeilen, "Girokonto", [](const std::vector<Variant>& buchung) {
    benchmark::DoNotOptimize(buchung.data());
  });
}

// A statement as read: the header, then kShortRows short rows under it.
std::vector<std::string> ShortRows(std::string kopf) {
  std::vector<std::string> zeilen{std::move(kopf)};
  char row[128];
  for (int i = 0; i < kShortRows; ++i) {
    const int day = 1 + i % 28;
    const int n = std::snprintf(row, sizeof row, "%02d.03.2008;%d.3.08;%d.3.2008;Partner %d;Zweck;%s%d,%02d;EUR;;", day,
                                day, day, i % 100, i % 2 == 0 ? "-" : "", i % 1000, i % 100);
    zeilen.emplace_back(row, static_cast<std::size_t>(n));
  }
  return zeilen;
}

// The statement's nine columns; the wide header names the same nine first, then columns no row fills.
const std::string kNineColumns =
    "Buchungstag;Datum;Valuta;Zahlungspflichtiger/-empfänger;Verwendungszweck;Betrag;Währung;Kategorie;"
    "Unterkategorie";

std::string WideHeader() {
  std::string kopf = kNineColumns;
  for (int i = 10; i <= kWideColumns; ++i) kopf += ";Spalte" + std::to_string(i);
  return kopf;
}

void Build(const std::vector<std::string>& zeilen) {
  BuchungenErzeugen(zeilen, static_cast<std::int32_t>(zeilen.size()) - 1, "Girokonto",
                    [](const std::vector<Variant>& buchung) { benchmark::DoNotOptimize(buchung.data()); });
}

// Starts the program, waits for it and gives its wait status; the peak resident memory in KiB if asked.
int SpawnAndWait(const std::vector<std::string>& args, bool quiet, long* peak_kib = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (peak_kib != nullptr) *peak_kib = usage.ru_maxrss;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--read-and-build-once") == 0) {
    ReadAndBuild(argv[2]);
    return 0;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "umsatzbote-bench-XXXXXX").string();
  const std::string dir = mkdtemp(pattern.data());
  const std::string path = dir + "/kontoauszug.csv";
  WriteStatement(path);
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));

  // Peak memory in a process of its own, so that nothing of this one counts.
  long peak_kib = 0;
  const int status =
      SpawnAndWait({"/proc/self/exe", "--read-and-build-once", path}, false, &peak_kib);
  if (status != 0) std::fprintf(stderr, "peak memory run failed (status %d)\n", status);

  auto throughput = [bytes](benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.SetItemsProcessed(std::int64_t{kRows} * state.iterations());
  };
  benchmark::RegisterBenchmark("ReadAndBuild", [&](benchmark::State& state) {
    for (auto _ : state) ReadAndBuild(path);
    throughput(state);
  })->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("MawkCutsFields", [&](benchmark::State& state) {
    for (auto _ : state) {
      if (SpawnAndWait({"/usr/bin/mawk", "-F;", "{ n += NF } END { print n }", path}, true) != 0) {
        state.SkipWithError("mawk failed");
      }
    }
    throughput(state);
  })->Iterations(1)->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond)->UseRealTime();

  const std::vector<std::string> narrow = ShortRows(kNineColumns);
  const std::vector<std::string> wide = ShortRows(WideHeader());
  benchmark::RegisterBenchmark("BuildNineColumns", [&](benchmark::State& state) {
    for (auto _ : state) Build(narrow);
    state.SetItemsProcessed(std::int64_t{kShortRows} * state.iterations());
  })->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BuildWideHeader", [&](benchmark::State& state) {
    for (auto _ : state) Build(wide);
    state.SetItemsProcessed(std::int64_t{kShortRows} * state.iterations());
  })->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond)->UseRealTime();

  MedianRecorder recorder;
  RunSideBySide(argc, argv, recorder);

  const double ours = recorder.Seconds("ReadAndBuild");
  const double mawk = recorder.Seconds("MawkCutsFields");
  std::printf("\nStatement: %d rows, %.1f MB\n", kRows, bytes / 1e6);
  if (ours > 0) std::printf("Read and build: %.1f MB/s, %.0f rows/s\n", bytes / 1e6 / ours, kRows / ours);
  if (mawk > 0) std::printf("mawk -F';':     %.1f MB/s, %.0f rows/s\n", bytes / 1e6 / mawk, kRows / mawk);
  PrintRatio("Read and build against mawk", ours, mawk, 2.0);
  std::printf("Peak memory of one read and build: %.1f MB, %.2fx the file (target at most 2.50x) %s\n",
              static_cast<double>(peak_kib) * 1024 / 1e6, static_cast<double>(peak_kib) * 1024 / bytes,
              static_cast<double>(peak_kib) * 1024 <= 2.5 * bytes ? "ok" : "OVER");

  std::printf("\nShort rows: %d, under 9 columns: %.1f ms, under %d columns: %.1f ms\n", kShortRows,
              recorder.Seconds("BuildNineColumns") * 1e3, kWideColumns, recorder.Seconds("BuildWideHeader") * 1e3);
  PrintRatio("Build under the wide header against 9 columns", recorder.Seconds("BuildWideHeader"),
             recorder.Seconds("BuildNineColumns"), 2.0);

  std::filesystem::remove_all(dir);
  return 0;
}

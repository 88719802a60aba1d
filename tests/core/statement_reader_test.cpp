// Reading a statement file into its lines: line ends, cleaning, encoding, and what a failed read leaves.

#include "import/statement_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "read_fault.h"
#include "temp_dir.h"

namespace {

using Zeilen = std::vector<std::string>;

// The stream reads the file in blocks of this size; the cases below put line ends on their edges.
constexpr std::size_t kBlock = 1 << 20;
const std::string kFill(kBlock - 1, 'x');

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  Zeilen expected;
};

const ReadCase kReadCases[] = {
    {"empty file is one empty line", "", {""}},
    {"no final terminator", "a", {"a"}},
    {"final terminator starts no line", "a\n", {"a"}},
    {"blank line after the last", "a\n\n", {"a", ""}},
    {"only a terminator", "\r\n", {""}},
    {"CR LF", "a\r\nb\r\n", {"a", "b"}},
    {"lone CR", "a\rb", {"a", "b"}},
    {"mixed ends", "a\r\n\rb\nc", {"a", "", "b", "c"}},
    {"blank lines stay", "a\n\n   \nb", {"a", "", "", "b"}},
    {"leading blanks stay, trailing white space goes", "  a  \t\nb", {"  a", "b"}},
    {"every quote goes", "\"x\";\"y \"\"z\"\"\";\"\"", {"x;y z;"}},
    {"trimmed before quotes go", "a \"\nb", {"a ", "b"}},
    {"quotes along a long line", Repeat("\"B\xE4" "ck\"\"er\";", 40), {Repeat("Bäcker;", 40)}},
    {"Latin-1 bytes", "\xE4\xF6\xFC\xDF\xC4 \xBD\xD7 \xE9\nM\xFC", {"äöüßÄ ½× é", "Mü"}},
    {"CR LF split across blocks", kFill + "\r\ny", {kFill, "y"}},
    {"lone CR at a block's end", kFill + "\ry", {kFill, "y"}},
    {"CR at a block's end is the file's end", kFill + "\r", {kFill}},
    {"line over several blocks", std::string(2 * kBlock + 5, 'y') + "\nz", {std::string(2 * kBlock + 5, 'y'), "z"}},
};

TEST(StatementLesen, CutsAndCleansLines) {
  TempDir dir;
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    Zeilen zeilen{"alt"};
    std::int32_t anz_zeilen = 42;
    EXPECT_EQ(StatementLesen(FolderItem(dir.Write("auszug.csv", c.bytes)), zeilen, anz_zeilen), std::nullopt);
    EXPECT_EQ(zeilen, c.expected);
    EXPECT_EQ(anz_zeilen, static_cast<std::int32_t>(c.expected.size()) - 1);
  }
}

TEST(StatementLesen, SecondReadReplacesTheFirst) {
  TempDir dir;
  Zeilen zeilen;
  std::int32_t anz_zeilen = 0;
  ASSERT_EQ(StatementLesen(FolderItem(dir.Write("zehn.csv", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n")), zeilen, anz_zeilen),
            std::nullopt);
  ASSERT_EQ(anz_zeilen, 9);
  ASSERT_EQ(StatementLesen(FolderItem(dir.Write("drei.csv", "a\nb\nc")), zeilen, anz_zeilen), std::nullopt);
  EXPECT_EQ(zeilen, (Zeilen{"a", "b", "c"}));
  EXPECT_EQ(anz_zeilen, 2);
  EXPECT_LT(zeilen.capacity(), 10u);  // no room kept for the first file's ten lines
}

// Bytes of this process held in memory, as the system counts them.
std::size_t Resident() {
  std::size_t size = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr || std::fscanf(statm, "%zu %zu", &size, &resident) != 2) resident = 0;
  if (statm != nullptr) std::fclose(statm);
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The memory of a large statement's lines goes back to the system once a small one has replaced them, not
// only to the allocator: the program may stay open for hours after a large file was chosen by mistake.
TEST(StatementLesen, SmallReadGivesBackTheMemoryOfALargeOne) {
  TempDir dir;
  const std::string gross = dir.Write("gross.csv", Repeat(std::string(100, 'x') + "\n", 500000));
  const std::string klein = dir.Write("klein.csv", "a\nb\nc");
  Zeilen zeilen;
  std::int32_t anz_zeilen = 0;
  const std::size_t vorher = Resident();
  ASSERT_EQ(StatementLesen(FolderItem(gross), zeilen, anz_zeilen), std::nullopt);
  const std::size_t gross_gelesen = Resident();
  ASSERT_GT(gross_gelesen, vorher + (50u << 20)) << "the large file's lines should take room";
  // What the program allocates while the lines are held (the file dialog, the window's texts) comes after them
  // in memory and stays, so the freed lines are not simply at the end of the heap, where they would go back by
  // themselves.
  const Zeilen danach(1000, std::string(1000, 'y'));
  ASSERT_EQ(StatementLesen(FolderItem(klein), zeilen, anz_zeilen), std::nullopt);
  EXPECT_LT(Resident(), vorher + (gross_gelesen - vorher) / 4)
      << "resident before: " << vorher << ", after the large file: " << gross_gelesen << ", after the small one: "
      << Resident();
}

// A file that is missing or cannot be read gives the user's message and leaves both as they were: empty and 0
// before any read, the earlier file's lines after one. Only "no such file" means missing; a path the system
// cannot follow may well lead to a file, so it is one that cannot be read.
TEST(StatementLesen, FailedReadChangesNothing) {
  TempDir dir;
  const std::string datei = dir.Write("datei.csv", "x");
  ASSERT_EQ(symlink("schleife-b", (dir.Path() + "/schleife-a").c_str()), 0);
  ASSERT_EQ(symlink("schleife-a", (dir.Path() + "/schleife-b").c_str()), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* meldung;
  };
  const Case cases[] = {
      {"missing", dir.Path() + "/fehlt.csv", " ist nicht vorhanden"},
      {"a file where a folder should be", datei + "/fehlt.csv", " ist nicht vorhanden"},
      {"a folder", dir.Path(), " kann nicht gelesen werden"},
      {"links in a loop", dir.Path() + "/schleife-a", " kann nicht gelesen werden"},
  };

  Zeilen zeilen;
  std::int32_t anz_zeilen = 0;
  EXPECT_EQ(StatementLesen(FolderItem(cases[0].path), zeilen, anz_zeilen), "Datei " + cases[0].path + cases[0].meldung);
  EXPECT_TRUE(zeilen.empty());
  EXPECT_EQ(anz_zeilen, 0);

  ASSERT_EQ(StatementLesen(FolderItem(dir.Write("alt.csv", "k\nz1\nz2")), zeilen, anz_zeilen), std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StatementLesen(FolderItem(c.path), zeilen, anz_zeilen), "Datei " + c.path + c.meldung);
    EXPECT_EQ(zeilen, (Zeilen{"k", "z1", "z2"}));
    EXPECT_EQ(anz_zeilen, 2);
  }
}

// A read that fails part way, after the first block's lines were taken, leaves both as they were too.
TEST(StatementLesen, ReadErrorAfterTheFirstBlockChangesNothing) {
  TempDir dir;
  const std::string path = dir.Write("defekt.csv", Repeat("zeile\n", 3 * static_cast<int>(kBlock) / 6));
  Zeilen zeilen{"k", "z1"};
  std::int32_t anz_zeilen = 1;
  const ReadFault fehler(path, kBlock);
  EXPECT_EQ(StatementLesen(FolderItem(path), zeilen, anz_zeilen), "Datei " + path + " kann nicht gelesen werden");
  EXPECT_EQ(fehler.Failures(), 1);
  EXPECT_EQ(zeilen, (Zeilen{"k", "z1"}));
  EXPECT_EQ(anz_zeilen, 1);
}

// A file the user may not read, and one behind a folder the user may not enter: both are there.
TEST(StatementLesen, FileWithoutReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  TempDir dir;
  const std::string gesperrt = dir.Write("gesperrt.csv", "a\nb");
  ASSERT_EQ(chmod(gesperrt.c_str(), 0), 0);
  const std::string ordner = dir.Path() + "/ordner";
  ASSERT_EQ(mkdir(ordner.c_str(), 0700), 0);
  const std::string dahinter = dir.Write("ordner/dahinter.csv", "a\nb");
  ASSERT_EQ(chmod(ordner.c_str(), 0), 0);
  for (const std::string& path : {gesperrt, dahinter}) {
    SCOPED_TRACE(path);
    Zeilen zeilen{"alt"};
    std::int32_t anz_zeilen = 0;
    EXPECT_EQ(StatementLesen(FolderItem(path), zeilen, anz_zeilen), "Datei " + path + " kann nicht gelesen werden");
    EXPECT_EQ(zeilen, Zeilen{"alt"});
    EXPECT_EQ(anz_zeilen, 0);
  }
  chmod(ordner.c_str(), 0700);  // so that the folder can be removed
}

}  // namespace

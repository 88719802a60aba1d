#include "import/statement_reader.h"

#include "platform/background_task.h"
#include "platform/memory.h"

std::optional<std::string> StatementLesen(const FolderItem& f, std::vector<std::string>& zeilen,
                                          std::int32_t& anz_zeilen) {
  if (!f.Exists()) return "Datei " + f.AbsolutePath() + " ist nicht vorhanden";

  // The lines go into a list of their own first and replace zeilen only once the whole file is read.
  std::vector<std::string> gelesen;
  try {
    const std::unique_ptr<TextInputStream> stream = f.OpenAsTextFile();
    stream->SetEncoding(Encodings::ISOLatin1);
    const std::string quote = Chr(34);
    do {
      std::string zeile = ConvertEncoding(stream->ReadLine(), Encodings::MacRoman);
      zeile = ReplaceAll(RTrim(std::move(zeile)), quote, "");
      gelesen.push_back(std::move(zeile));
      RuntimeBackgroundTask();
    } while (!stream->Eof());
  } catch (const FileError&) {
    return "Datei " + f.AbsolutePath() + " kann nicht gelesen werden";
  }

  zeilen = std::move(gelesen);
  anz_zeilen = static_cast<std::int32_t>(zeilen.size()) - 1;
  // The earlier file's lines are freed now; a large statement chosen before a small one must not keep the
  // program at its size.
  RuntimeReleaseFreeMemory();
  return std::nullopt;
}

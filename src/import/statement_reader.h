#pragma once
// Reading the chosen statement file into its lines.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

// Reads every line of the file, in file order, into zeilen (its contents replaced) and sets anz_zeilen to the
// last index. Each line is decoded as ISO 8859-1, converted to Mac OS Roman, stripped of trailing white space
// and then of every double quote; blank lines stay, and there is always at least one line. The memory of the
// lines it replaced goes back to the system. Returns nullopt.
//
// When the file does not exist, or exists but cannot be read, returns the message for the user ("Datei " +
// path + " ist nicht vorhanden" / " kann nicht gelesen werden") and leaves zeilen and anz_zeilen exactly as
// they were, so they keep describing the same earlier file.
std::optional<std::string> StatementLesen(const FolderItem& f, std::vector<std::string>& zeilen,
                                          std::int32_t& anz_zeilen);

/*
 * Asks the installed dialog services for a file and wraps the chosen path as a FolderItem.
 */
#include "platform/internal.h"
#include "platform/modal.h"

std::optional<FolderItem> GetOpenFolderItem(const std::string& fileTypeName) {
  auto path = platform::ActiveModalServices().ChooseFile(fileTypeName);
  if (!path) return std::nullopt;
  return FolderItem(std::move(*path));
}

#pragma once
// Modal services: the message box and the open-file dialog. Behind a small interface, so that tests can answer
// them; the real ones use Qt's dialogs.

#include <optional>
#include <string>

#include "files.h"

class ModalServices {
 public:
  virtual ~ModalServices() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // The chosen file's path, or none when cancelled. filterName is a registered file type's name.
  virtual std::optional<std::string> ChooseFile(const std::string& filterName) = 0;
};

// nullptr restores the real dialogs.
void RuntimeSetModalServices(ModalServices* services);
// The real dialogs (Qt's message box; Qt's own open-file dialog, into which a path can be typed), whatever is
// installed; tests drive them through this.
ModalServices& RuntimeQtModalServices();

// A modal message box with the text and one "OK" button; returns when dismissed.
void MsgBox(const std::string& text);
// The modal open-file dialog, offering every file of the registered type of that name; none on cancel.
std::optional<FolderItem> GetOpenFolderItem(const std::string& fileTypeName);

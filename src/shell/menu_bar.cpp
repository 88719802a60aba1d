/*
 * Builds the menu bar as a tree of named items. The constructor appends the "Ablage" menu and then
 * the "Bearbeiten" menu. Each builder appends its top item and then finds it again by name through
 * Child to add its entries. One bar lives in _implicitInstance: MenüInstance makes it on first use
 * and ReleaseInstance drops it.
 */
#include "shell/menu_bar.h"

#include <string>
#include <utility>

std::unique_ptr<Menü> Menü::_implicitInstance;

namespace {

// A node is complete before it is appended: name, auto-enable, text and, except for a separator, the
// keyboard shortcut, in this order.
template <class Item = MenuItem>
std::unique_ptr<MenuItem> NewItem(const char* name, bool autoEnable, const char* text, const char* shortcut) {
  auto item = std::make_unique<Item>();
  item->SetName(name);
  item->SetAutoEnable(autoEnable);
  item->SetText(text);
  // An empty shortcut is still set, but a nullptr one is skipped; in Untitled2 only the separator
  // row passes nullptr.
  if (shortcut != nullptr) item->SetKeyboardShortcut(shortcut);
  return item;
}

}  // namespace

Menü::Menü() {
  Untitled1();
  Untitled2();
}

Menü& Menü::MenüInstance() {
  if (!_implicitInstance) {
    auto made = std::make_unique<Menü>();
    _implicitInstance = std::move(made);
  }
  return *_implicitInstance;
}

void Menü::ReleaseInstance() { _implicitInstance.reset(); }

bool Menü::HasInstance() { return static_cast<bool>(_implicitInstance); }

void Menü::Untitled1() {
  Append(NewItem("UntitledMenu2", false, "Ablage", ""));
  auto quit = NewItem<QuitMenuItem>("FileQuit", true, "Beenden", "Cmd+Q");
  // The name here must match the one appended two lines above, or the quit item has no menu to go
  // into.
  Child("UntitledMenu2")->Append(std::move(quit));
}

void Menü::Untitled2() {
  Append(NewItem("UntitledMenu0", false, "Bearbeiten", ""));
  struct Row {
    const char* name;
    const char* text;
    const char* shortcut;  // nullptr: never set (the separator)
  };
  // Row order is menu order. The "-" row with no shortcut is the separator between Undo and the
  // clipboard items.
  static constexpr Row rows[] = {
      {"EditUndo", "Undo", "Cmd+Z"},          {"UntitledMenu1", "-", nullptr},
      {"EditCut", "Ausschneiden", "Cmd+X"},   {"EditCopy", "Kopieren", "Cmd+C"},
      {"EditPaste", "Einfügen", "Cmd+V"},     {"EditClear", "Löschen", ""},
  };
  for (const Row& row : rows) {
    auto item = NewItem(row.name, false, row.text, row.shortcut);
    Child("UntitledMenu0")->Append(std::move(item));
  }
}

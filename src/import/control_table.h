#pragma once
// A window's controls as data: one row per control, in creation order, and the one piece of code that creates
// them. Both windows of the import describe their controls this way, so the steps of creating a control (and
// their order) live in one place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

enum class ControlKlasse { PushButton, StaticText, EditField };

// A handler method of the window that holds the control, called through the window's virtual table.
using ControlHandler = void (Window::*)();

// Turns a handler method of a window class into a ControlHandler. The window that the handler is later called
// on is the one that created the control, so it is of that class.
template <class W>
ControlHandler Handler(void (W::*method)()) {
  return static_cast<ControlHandler>(method);
}

struct ControlZeile {
  ControlKlasse klasse;
  std::string name;
  std::int32_t left, top, width, height;
  std::int32_t tab_index;
  float text_size;
  std::optional<int> text_unit;  // none: the control keeps the unit its constructor gave it
  PropertyList eigene;           // this control's own values (Caption, Text, ...); they win over the shared ones
  ControlHandler action = nullptr;  // push buttons: the window's handler of "Action"
};

struct ControlTabelle {
  PropertyList gemeinsam;  // values every control of the window gets
  PropertyList push_button, static_text, edit_field;  // values by class
  std::vector<ControlZeile> zeilen;
};

// The property list that a row's control is given: its name, frame and tab index, then the shared values, then
// those of its class, then its own. A later value of the same name replaces an earlier one in its place, so each
// property is set once.
PropertyList ControlEigenschaften(const ControlTabelle& tabelle, const ControlZeile& zeile);

// Creates the table's controls one after the other, each complete before the next: a new object of its class,
// constructed and added to the window under its name; then, reached through the window by that name, its text
// size, its text unit (where the row gives one), its property list, and for a row with a handler the binding of
// "Action" to that handler on this window. A failure of the framework passes out as RuntimeError.
void ControlsAnlegen(Window& window, const ControlTabelle& tabelle);

/*
 * Turns the rows of a control table into live controls on a window. Each row's control is made
 * from its class, constructed and added. It is then found again by name, given its text size and
 * unit, and set in one call. That call takes a merged list: the row's frame, then the shared
 * values, then the class values, then the row's own, with later names replacing earlier ones.
 */
#include "import/control_table.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A linear search; a name already present is overwritten where it stands, so the order of first
// appearance is kept and no name occurs twice.
void Setzen(PropertyList& liste, const std::string& name, const PropertyValue& wert) {
  auto it = std::find_if(liste.begin(), liste.end(), [&](const auto& p) { return p.first == name; });
  if (it != liste.end()) {
    it->second = wert;
  } else {
    liste.emplace_back(name, wert);
  }
}

void Setzen(PropertyList& liste, const PropertyList& werte) {
  for (const auto& [name, wert] : werte) Setzen(liste, name, wert);
}

const PropertyList& KlassenWerte(const ControlTabelle& tabelle, ControlKlasse klasse) {
  switch (klasse) {
    case ControlKlasse::PushButton: return tabelle.push_button;
    case ControlKlasse::StaticText: return tabelle.static_text;
    case ControlKlasse::EditField: return tabelle.edit_field;
  }
  // Reached only for a value outside the enumeration; it falls back to the static text values.
  return tabelle.static_text;
}

std::unique_ptr<RectControl> NeuesControl(ControlKlasse klasse) {
  switch (klasse) {
    case ControlKlasse::PushButton: return std::make_unique<PushButton>();
    case ControlKlasse::StaticText: return std::make_unique<StaticText>();
    case ControlKlasse::EditField: return std::make_unique<EditField>();
  }
  throw RuntimeError("Unbekannte Control-Klasse");
}

// The control just added under the row's name, as the class it was made from.
RectControl& ControlDerZeile(const Window& window, const ControlZeile& zeile) {
  switch (zeile.klasse) {
    case ControlKlasse::PushButton: return window.Control<PushButton>(zeile.name);
    case ControlKlasse::StaticText: return window.Control<StaticText>(zeile.name);
    case ControlKlasse::EditField: return window.Control<EditField>(zeile.name);
  }
  throw RuntimeError("Unbekannte Control-Klasse");
}

}  // namespace

PropertyList ControlEigenschaften(const ControlTabelle& tabelle, const ControlZeile& zeile) {
  PropertyList liste{
      {"Name", zeile.name},       {"Left", zeile.left},         {"Top", zeile.top},
      {"Width", zeile.width},     {"Height", zeile.height},     {"TabIndex", zeile.tab_index},
  };
  Setzen(liste, tabelle.gemeinsam);
  Setzen(liste, KlassenWerte(tabelle, zeile.klasse));
  Setzen(liste, zeile.eigene);
  return liste;
}

void ControlsAnlegen(Window& window, const ControlTabelle& tabelle) {
  for (const ControlZeile& zeile : tabelle.zeilen) {
    auto neu = NeuesControl(zeile.klasse);
    neu->Constructor();
    window._AddControl(zeile.name, std::move(neu));

    // Looked up through the window by name, since neu has been moved into the window and is empty
    // now.
    RectControl& control = ControlDerZeile(window, zeile);
    control.SetTextSize(zeile.text_size);
    if (zeile.text_unit) control.SetTextUnit(*zeile.text_unit);
    RuntimeMassPropertySetter(control, ControlEigenschaften(tabelle, zeile));
    if (zeile.action != nullptr) {
      ControlHandler handler = zeile.action;
      // The window is captured by reference and the member pointer by value, so each Action calls
      // the handler on the window that created the control.
      RuntimeInstallInstanceEventHandler(control, "Action", [&window, handler] { (window.*handler)(); });
    }
  }
}

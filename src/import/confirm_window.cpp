/*
 * Builds the confirmation window from data: a fixed property list for the window and a control
 * table with one label and an OK button. wBestaetigungInstance returns the window the framework
 * holds under the class name, or constructs a new one and hands it over. Layout sets the window's
 * properties. CreateControls goes through _CreateControls0 to ControlsAnlegen, which binds the
 * button's Action to pbOK_Action.
 */
#include "import/confirm_window.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "import/control_table.h"

namespace {

// Fixed values, set on the window in one mass call by Layout; one list serves every window built.
const PropertyList kFensterEigenschaften{
    {"Placement", std::int32_t{0}},
    {"Width", std::int32_t{302}},
    {"Height", std::int32_t{133}},
    {"MinWidth", std::int32_t{64}},
    {"MinHeight", std::int32_t{64}},
    {"MaxWidth", std::int32_t{32000}},
    {"MaxHeight", std::int32_t{32000}},
    {"Frame", std::int32_t{0}},
    {"Composite", false},
    {"HasBackColor", false},
    {"BackColor", Color{0xFFFFFF}},
    {"Title", std::string("Bestätigung")},
    {"Visible", true},
    {"FullScreen", false},
    {"MenuBarVisible", true},
    {"CloseButton", true},
    {"Resizeable", true},
    {"LiveResize", false},
    {"MaximizeButton", true},
    {"MinimizeButton", true},
    {"MacProcID", std::int32_t{0}},
};

const ControlTabelle& Tabelle() {
  using K = ControlKlasse;
  const std::string leer;
  // Static, so it is built on the first call and shared by every window made later. The per-class
  // lists are empty, so each control gets the shared values and then its own.
  static const ControlTabelle tabelle{
      .gemeinsam =
          {
              {"Index", std::numeric_limits<std::int32_t>::min()},
              {"TabPanelIndex", std::int32_t{0}},
              {"Visible", true},
              {"InitialParent", leer},
              {"HelpTag", leer},
              {"AutoDeactivate", true},
              {"LockLeft", false},
              {"LockTop", false},
              {"LockRight", false},
              {"LockBottom", false},
              {"TextFont", std::string("Geneva")},
              {"Bold", false},
              {"Italic", false},
              {"Underline", false},
              {"Enabled", true},
              {"TabStop", true},
          },
      .push_button = {},
      .static_text = {},
      .edit_field = {},
      .zeilen =
          {
              // class, name, left, top, width, height, tab index, text size, text unit, own values, Action
              {K::StaticText, "StaticText1", 60, 19, 182, 30, 0, 16.0f, std::nullopt,
               {
                   {"Text", std::string("Script ausgeführt")},
                   {"TextAlign", std::int32_t{1}},
                   {"TextColor", Color{0x000000}},
                   {"MultiLine", false},
                   {"DataSource", leer},
                   {"DataField", leer},
               }},
              {K::PushButton, "pbOK", 116, 72, 69, 20, 1, 10.0f, std::nullopt,
               {
                   {"Caption", std::string("OK")},
                   {"Default", true},
                   {"Cancel", false},
               },
               Handler(&wBestaetigung::pbOK_Action)},
          },
  };
  return tabelle;
}

}  // namespace

wBestaetigung& wBestaetigung::wBestaetigungInstance() {
  Window* offen = RuntimeGetImplicitWindow(kKlassenname);
  if (offen == nullptr) {
    auto neu = std::make_unique<wBestaetigung>();
    // Constructor runs while neu still owns the object, so if it throws, the half-built window is
    // deleted.
    neu->Constructor();
    offen = neu.release();  // the framework holds the open window from now on
  }
  return RuntimeCheckCast<wBestaetigung>(offen);
}

void wBestaetigung::Layout() { RuntimeMassPropertySetter(*this, kFensterEigenschaften); }

void wBestaetigung::CreateControls() { _CreateControls0(); }

// The table is the same for every instance; only the window passed in differs, and the button's
// handler is bound to that window.
void wBestaetigung::_CreateControls0() { ControlsAnlegen(*this, Tabelle()); }

void wBestaetigung::pbOK_Action() { Close(); }

/*
 * Builds the main window and reacts to its three buttons. Layout and CreateControls hand the
 * framework the window's property list and a table of nine control rows, and each button row binds
 * its Action handler. Choosing a file reads it at once through StatementLesen, and f_gelesen_
 * records whether that read succeeded. Sending checks the account name and that read, passes the
 * lines to BuchungenErzeugen, and turns an UebergabeFehler into a message; the confirmation window
 * opens only after a run that finished.
 */
#include "import/main_window.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "import/booking_bridge.h"
#include "import/booking_builder.h"
#include "import/confirm_window.h"
#include "import/control_table.h"
#include "import/statement_reader.h"
#include "platform/modal.h"
#include "platform/runtime.h"
#include "shell/menu_bar.h"

namespace {

// The instruction names the two buttons by their captions, in double quotes.
const std::string kAnleitung =
    "Die Daten müssen im csv-Format exportiert werden und diese Datei dann mit \"Datei auswählen\" ausgewählt "
    "werden. Danach den Kontonamen so eingeben, wie er in der Kontenmappe in Bank X angelegt wurde und auf "
    "\"An Bank X senden\" klicken.";

// Layout applies these in one pass after setting the menu bar; with Resizeable and MaximizeButton
// off, the user cannot change the 365 by 258 size the control positions below are placed in.
const PropertyList kFensterEigenschaften{
    {"Placement", std::int32_t{0}},
    {"Width", std::int32_t{365}},
    {"Height", std::int32_t{258}},
    {"MinWidth", std::int32_t{64}},
    {"MinHeight", std::int32_t{64}},
    {"MaxWidth", std::int32_t{32000}},
    {"MaxHeight", std::int32_t{32000}},
    {"Frame", std::int32_t{0}},
    {"Composite", false},
    {"HasBackColor", false},
    {"BackColor", Color{0xFFFFFF}},
    {"Title", std::string("Umsatzbote v1.0")},
    {"Visible", true},
    {"FullScreen", false},
    {"MenuBarVisible", true},
    {"CloseButton", true},
    {"Resizeable", false},
    {"LiveResize", false},
    {"MaximizeButton", false},
    {"MinimizeButton", true},
    {"MacProcID", std::int32_t{0}},
};

// The one empty string the tables use wherever a text property starts empty.
const std::string kLeer;

// A function-local static is built on the first call only, so every window build reads the same
// table.
const ControlTabelle& Tabelle() {
  using K = ControlKlasse;
  static const ControlTabelle tabelle{
      .gemeinsam =
          {
              {"Index", std::numeric_limits<std::int32_t>::min()},
              {"LockLeft", false},
              {"LockTop", false},
              {"LockRight", false},
              {"LockBottom", false},
              {"TabPanelIndex", std::int32_t{0}},
              {"Enabled", true},
              {"Visible", true},
              {"HelpTag", kLeer},
              {"AutoDeactivate", true},
              {"TextFont", std::string("System")},
              {"Bold", false},
              {"Italic", false},
              {"Underline", false},
              {"InitialParent", kLeer},
          },
      .push_button =
          {
              {"TabStop", true},
              {"Default", false},
              {"Cancel", false},
          },
      .static_text =
          {
              {"TextAlign", std::int32_t{0}},
              {"TextColor", Color{0x000000}},
              {"Multiline", false},
              {"DataSource", kLeer},
              {"DataField", kLeer},
          },
      .edit_field =
          {
              {"TabStop", true},
              {"Border", true},
              {"ScrollbarVertical", true},
              {"UseFocusRing", true},
              {"Multiline", false},
              {"ScrollbarHorizontal", false},
              {"Styled", false},
              {"Password", false},
              {"ReadOnly", false},
              {"AcceptTabs", false},
              {"TextColor", Color{0x000000}},
              {"BackColor", Color{0xFFFFFF}},
              {"Format", kLeer},
              {"Text", kLeer},
              {"Mask", kLeer},
              {"DataSource", kLeer},
              {"DataField", kLeer},
              {"LimitText", std::int32_t{0}},
              {"Alignment", std::int32_t{0}},
          },
      .zeilen =
          {
              // class, name, left, top, width, height, tab index, text size, text unit, own values, Action
              {K::PushButton, "btn_quit", 276, 218, 69, 20, 0, 12.0f, 0, {{"Caption", std::string("Ende")}},
               Handler(&Fenster1::btn_quit_Action)},
              {K::PushButton, "btn_save", 20, 218, 127, 20, 1, 12.0f, 0,
               {{"Caption", std::string("An Bank X senden")}}, Handler(&Fenster1::btn_save_Action)},
              {K::PushButton, "btn_datei", 20, 165, 127, 20, 2, 12.0f, 0,
               {{"Caption", std::string("Datei auswählen")}}, Handler(&Fenster1::btn_datei_Action)},
              {K::StaticText, "StaticText1", 20, 14, 353, 20, 3, 12.0f, 0,
               {{"Text", std::string("Import von Buchungen nach Bank X")}}},
              {K::EditField, "ed_Kontoname", 137, 106, 208, 22, 4, 12.0f, std::nullopt, {}},
              {K::StaticText, "StaticText2", 20, 106, 112, 20, 5, 12.0f, 0,
               {{"Text", std::string("Name des Kontos:")}}},
              {K::StaticText, "StaticText3", 159, 165, 212, 20, 6, 12.0f, 0, {{"Text", kLeer}}},
              {K::StaticText, "StaticText4", 20, 119, 127, 20, 7, 9.0f, 0,
               {{"Text", std::string("(in Bank X-Kontenmappe)")}}},
              {K::StaticText, "StaticText5", 19, 36, 326, 53, 8, 9.0f, 0,
               {{"Text", kAnleitung}, {"Multiline", true}}},
          },
  };
  return tabelle;
}

// "Davor wurden 3 Buchungen übergeben."
std::string DavorUebergeben(std::int64_t anzahl) {
  // None and one take the singular verb and get their own sentence; every other count takes the
  // plural form.
  if (anzahl == 0) return "Davor wurde keine Buchung übergeben.";
  if (anzahl == 1) return "Davor wurde 1 Buchung übergeben.";
  return "Davor wurden " + std::to_string(anzahl) + " Buchungen übergeben.";
}

// The last lines of what a script wrote, behind a line "…" when there were more. A message box grows with its
// text, and a longer one would reach past the screen with its "OK".
constexpr std::size_t kSkriptZeilen = 10;

std::string LetzteZeilen(const std::string& text) {
  std::size_t anfang = text.size();
  for (std::size_t n = 0; n < kSkriptZeilen; ++n) {
    // Position 0 means the text is empty or starts with the newline just found, so nothing lies
    // before it; returning here also keeps anfang - 1 from wrapping around.
    if (anfang == 0) return text;
    anfang = text.rfind('\n', anfang - 1);
    if (anfang == std::string::npos) return text;
  }
  // The substring starts at the newline it found, which puts "…" on a line of its own.
  return "…" + text.substr(anfang);
}

// "Die Buchung aus Zeile 5 konnte nicht übergeben werden: <grund>. Davor wurden 3 Buchungen übergeben." The end
// of what the script wrote to its error output follows after an empty line.
std::string UebergabeMeldung(const UebergabeFehler& fehler) {
  // Only the first line of grund goes into the sentence. For "Konto fehlt\nA\nB", the sentence
  // says "Konto fehlt", and "A\nB" follows after an empty line. A grund without a newline goes
  // into the sentence whole.
  const std::string& grund = fehler.grund;
  const std::size_t umbruch = grund.find('\n');
  std::string meldung = "Die Buchung aus Zeile " + std::to_string(fehler.zeile) +
                        " konnte nicht übergeben werden: " + grund.substr(0, umbruch) + ". " +
                        DavorUebergeben(fehler.uebergeben);
  if (umbruch != std::string::npos) meldung += "\n\n" + LetzteZeilen(grund.substr(umbruch + 1));
  return meldung;
}

}  // namespace

// The window is looked up by kKlassenname, so an open one is returned as it is. A new one is owned
// by the unique_ptr until Constructor returns, so a throw from Constructor deletes it.
Fenster1& Fenster1::Fenster1Instance() {
  Window* offen = RuntimeGetImplicitWindow(kKlassenname);
  if (offen == nullptr) {
    auto neu = std::make_unique<Fenster1>();
    neu->Constructor();
    offen = neu.release();  // the framework holds the open window from now on
  }
  return RuntimeCheckCast<Fenster1>(offen);
}

void Fenster1::Layout() {
  SetMenuBar(&Menü::MenüInstance());
  RuntimeMassPropertySetter(*this, kFensterEigenschaften);
}

void Fenster1::CreateControls() { _CreateControls0(); }

// Every control comes from the table's rows; ControlsAnlegen gets the window itself, so the
// member-function handlers in the rows can be bound to it.
void Fenster1::_CreateControls0() { ControlsAnlegen(*this, Tabelle()); }

void Fenster1::btn_quit_Action() { Quit(0); }

// The account name is checked first, so with neither given the user is first asked for the name.
void Fenster1::btn_save_Action() {
  if (ed_Kontoname().Text().empty()) {
    MsgBox("Zuerst Kontonamen eingeben!");
    return;
  }
  // Refuses when no file was chosen or the dialog was cancelled, when the file is no longer there,
  // or when the last read failed and zeilen still hold an earlier file's lines.
  if (!f || !f->Exists() || !f_gelesen_) {
    MsgBox("Zuerst Datei auswählen");
    return;
  }
  // Only UebergabeFehler is caught here; any other exception leaves the handler, and the
  // confirmation is skipped.
  try {
    buchung_erzeugen();
  } catch (const UebergabeFehler& fehler) {
    // The run stopped at a row the script did not take: say which, why, and how far it got. The window stays
    // as it was, so the user can mend the cause and send again.
    MsgBox(UebergabeMeldung(fehler));
    return;
  }
  wBestaetigung::wBestaetigungInstance().ShowModal();
}

// The "special/any" filter offers every file. f is replaced and f_gelesen_ cleared before anything
// else, so a cancelled choice also blocks sending until a new file is read. StaticText3 keeps its
// earlier name in that case.
void Fenster1::btn_datei_Action() {
  f = GetOpenFolderItem("special/any");
  f_gelesen_ = false;
  if (!f) return;
  StaticText3().SetText(f->Name());
  Laden();
}

// Returns nullptr while the window has no menu bar; otherwise the bar looks the name up.
MenuItem* Fenster1::MenuItemNamed(const char* name) const {
  MenuBar* bar = GetMenuBar();
  return bar == nullptr ? nullptr : bar->_Lookup(name);
}

MenuItem* Fenster1::UntitledMenu0() const { return MenuItemNamed("UntitledMenu0"); }
MenuItem* Fenster1::EditClear() const { return MenuItemNamed("EditClear"); }
MenuItem* Fenster1::EditPaste() const { return MenuItemNamed("EditPaste"); }
MenuItem* Fenster1::EditCopy() const { return MenuItemNamed("EditCopy"); }
MenuItem* Fenster1::EditCut() const { return MenuItemNamed("EditCut"); }
MenuItem* Fenster1::UntitledMenu1() const { return MenuItemNamed("UntitledMenu1"); }
MenuItem* Fenster1::EditUndo() const { return MenuItemNamed("EditUndo"); }
MenuItem* Fenster1::UntitledMenu2() const { return MenuItemNamed("UntitledMenu2"); }
// The checked cast makes sure the item found under "FileQuit" is a QuitMenuItem.
QuitMenuItem* Fenster1::FileQuit() const { return &RuntimeCheckCast<QuitMenuItem>(MenuItemNamed("FileQuit")); }
MenuItem* Fenster1::UntitledMenu3() const { return MenuItemNamed("UntitledMenu3"); }

void Fenster1::Event_Open() {}

// A returned message means the read failed: zeilen and anz_zeilen still describe the earlier file,
// and the false flag makes btn_save refuse them.
void Fenster1::Laden() {
  std::optional<std::string> meldung = StatementLesen(*f, zeilen, anz_zeilen);
  f_gelesen_ = !meldung.has_value();
  if (meldung) MsgBox(*meldung);
}

// The account name is read from the field at send time, so a change made after choosing the file
// still counts.
void Fenster1::buchung_erzeugen() {
  BuchungenErzeugen(zeilen, anz_zeilen, ed_Kontoname().Text(), buchungViaSkript);
}

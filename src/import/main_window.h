#pragma once
// Fenster1, the main window: the user chooses the statement file, types the Bank X account's name and sends the
// bookings. It holds the import state (the chosen file and its lines) for its whole life.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ui.h"

class Fenster1 : public Window {
 public:
  static constexpr const char* kKlassenname = "Fenster1.Fenster1";

  // The open main window, or a new one, built and opened, when none is open. Never opens a second one, and
  // returns an open one unchanged.
  static Fenster1& Fenster1Instance();

  std::string ClassName() const override { return kKlassenname; }

  // Layout: the shared menu bar, then the window's properties. CreateControls: the nine controls.
  void Layout() override;
  void CreateControls() override;
  virtual void _CreateControls0();

  // The buttons' handlers, bound to "Action" when the controls are made.
  virtual void btn_quit_Action();
  virtual void btn_save_Action();
  virtual void btn_datei_Action();

  // The items of the window's menu bar, by name; nullptr for a name the bar does not hold (UntitledMenu3).
  MenuItem* UntitledMenu0() const;
  MenuItem* EditClear() const;
  MenuItem* EditPaste() const;
  MenuItem* EditCopy() const;
  MenuItem* EditCut() const;
  MenuItem* UntitledMenu1() const;
  MenuItem* EditUndo() const;
  MenuItem* UntitledMenu2() const;
  QuitMenuItem* FileQuit() const;
  MenuItem* UntitledMenu3() const;

  void Event_Open() override;

  // Reads f into zeilen and anz_zeilen; on failure shows the reason and leaves both as they were.
  virtual void Laden();
  // Hands one booking per data row of zeilen to the booking script, with the typed account name. A run that
  // fails ends it with UebergabeFehler.
  virtual void buchung_erzeugen();

  // The controls, found through the window by their names.
  PushButton& btn_quit() const { return Control<PushButton>("btn_quit"); }
  PushButton& btn_save() const { return Control<PushButton>("btn_save"); }
  PushButton& btn_datei() const { return Control<PushButton>("btn_datei"); }
  StaticText& StaticText1() const { return Control<StaticText>("StaticText1"); }
  EditField& ed_Kontoname() const { return Control<EditField>("ed_Kontoname"); }
  StaticText& StaticText2() const { return Control<StaticText>("StaticText2"); }
  StaticText& StaticText3() const { return Control<StaticText>("StaticText3"); }
  StaticText& StaticText4() const { return Control<StaticText>("StaticText4"); }
  StaticText& StaticText5() const { return Control<StaticText>("StaticText5"); }

  std::optional<FolderItem> f;       // the chosen statement file; none before a choice and after a cancel
  std::vector<std::string> zeilen;   // the chosen file's lines; index 0 is the header line
  std::int32_t anz_zeilen = 0;       // the last index of zeilen after a read

 private:
  MenuItem* MenuItemNamed(const char* name) const;

  // Whether the last read of f succeeded. A send must not hand over lines of a file other than f, so after a
  // failed read it refuses as if no file were chosen.
  bool f_gelesen_ = false;
};

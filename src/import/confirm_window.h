#pragma once
// wBestaetigung, the small modal window that ends a send with "Script ausgeführt". It holds no data: the text is
// the same whatever the run handed over.

#include <string>

#include "platform/ui.h"

class wBestaetigung : public Window {
 public:
  static constexpr const char* kKlassenname = "wBestaetigung.wBestaetigung";

  // The open confirmation window, or a new one when none is open (a closed one is gone and is built anew).
  // Neither shows nor activates it.
  static wBestaetigung& wBestaetigungInstance();

  std::string ClassName() const override { return kKlassenname; }

  // Layout: the window's properties; it has no menu bar of its own. CreateControls: the label and "OK".
  void Layout() override;
  void CreateControls() override;
  virtual void _CreateControls0();

  // "OK" closes the window, which ends a pending ShowModal.
  virtual void pbOK_Action();

  StaticText& StaticText1() const { return Control<StaticText>("StaticText1"); }
  PushButton& pbOK() const { return Control<PushButton>("pbOK"); }
};

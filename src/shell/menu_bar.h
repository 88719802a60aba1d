#pragma once
// The program's one menu bar: "Ablage" with "Beenden", "Bearbeiten" with the edit items. The application
// object and the main window show the same instance.

#include <memory>

#include "platform/ui.h"

class Menü : public MenuBar {
 public:
  // Menü.Constructor: builds the two menus, Untitled1 and then Untitled2.
  Menü();

  // Menü.Menü: the one instance, made on first use. It is stored only once its constructor has returned, so a
  // failed construction leaves no half-built bar behind.
  static Menü& MenüInstance();
  // The release at the end of the run: the instance is destroyed; afterwards there is none.
  static void ReleaseInstance();
  static bool HasInstance();

  void Untitled1();  // "Ablage" and its quit item
  void Untitled2();  // "Bearbeiten" and its items

 private:
  static std::unique_ptr<Menü> _implicitInstance;
};

#pragma once
// Windows, controls and menus: the framework's user interface, built on Qt Widgets. No Qt type is named here.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "object.h"

class QWidget;  // opaque: only the platform and tests look inside
class MenuBar;
class Window;
namespace platform {
class MenuViewImpl;
}

// ---------------------------------------------------------------------------------------------------------
// Menus. A MenuItem serves as menu, item and separator (text "-"); a MenuBar accepts appended menus as soon as
// it exists. The tree is the model: every window and the application showing a bar show the same tree.

class MenuItem {
 public:
  MenuItem();
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  void SetName(std::string name);
  const std::string& Name() const;
  void SetAutoEnable(bool on);
  bool AutoEnable() const;
  void SetText(std::string text);
  const std::string& Text() const;
  // "Cmd+" and one capital letter ("Cmd+" is Ctrl here), or empty for none.
  void SetKeyboardShortcut(std::string shortcut);
  const std::string& KeyboardShortcut() const;
  bool KeyboardShortcutWasSet() const;  // false until SetKeyboardShortcut is called

  // Adds a child at the end (a menu to the right on a bar, an item at the bottom of a menu).
  void Append(std::unique_ptr<MenuItem> child);
  MenuItem* Child(std::string_view name) const;    // a direct child of that name, or nullptr
  MenuItem* _Lookup(std::string_view name) const;  // an item of that name anywhere below, or nullptr
  std::size_t Count() const;                       // number of direct children
  MenuItem* Item(std::size_t index) const;         // direct child by position, from 0
  MenuItem* Parent() const;

 private:
  friend class MenuBar;
  friend class platform::MenuViewImpl;
  void Changed();  // the tree below a shown bar changed: the windows showing it rebuild their menus
  struct State;
  std::unique_ptr<State> d_;
};

// Chosen, it ends the application through the framework's quit action (status 0).
class QuitMenuItem : public MenuItem {};

// The windows and the application that show a bar let go of it when it is destroyed.
class MenuBar : public MenuItem {
 public:
  MenuBar() = default;
  ~MenuBar() override;
};

// ---------------------------------------------------------------------------------------------------------
// Controls. A control is made with new, constructed, and added to a window under a name; from then on the
// window owns it and finds it by that name. Units are pixels; TextSize is a pixel size.

class RectControl : public Object {
 public:
  ~RectControl() override;
  RectControl(const RectControl&) = delete;
  RectControl& operator=(const RectControl&) = delete;

  // RectControl.Constructor: gives the control the framework's defaults. Called once, right after creation.
  virtual void Constructor();

  const std::string& Name() const;  // the name it was added under; empty before
  Window* ParentWindow() const;

  void SetTextSize(float size);
  float TextSize() const;
  void SetTextUnit(int unit);  // kept; the property "TextUnit" exists only once it was set

  // The widget on the screen, for the platform and tests.
  QWidget* Widget() const;

 protected:
  explicit RectControl(QWidget* widget);  // takes ownership of the widget
  void ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  friend class Window;
  void AttachTo(Window* window, const std::string& name);
  void ApplyGeometry();
  void ApplyFont();
  struct State;
  std::unique_ptr<State> d_;
};

class PushButton : public RectControl {
 public:
  PushButton();
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // Every click runs the handler once, from the event loop.
  void SetActionHandler(std::function<void()> handler);
  bool HasActionHandler() const;

 protected:
  void ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  std::function<void()> action_;
};

class StaticText : public RectControl {
 public:
  StaticText();
  std::string Text() const;
  void SetText(const std::string& text);

 protected:
  void ApplyProperty(const std::string& name, const PropertyValue& value) override;
};

class EditField : public RectControl {
 public:
  EditField();
  std::string Text() const;  // as typed; empty when nothing was typed
  void SetText(const std::string& text);

 protected:
  void ApplyProperty(const std::string& name, const PropertyValue& value) override;
};

// RuntimeInstallInstanceEventHandler: binds a control's event. Only "Action" of a PushButton exists; any other
// pairing throws RuntimeError.
void RuntimeInstallInstanceEventHandler(RectControl& control, std::string_view event, std::function<void()> handler);

// ---------------------------------------------------------------------------------------------------------
// Windows. Construction raises Layout, CreateControls and Open, in this order, then opens the window. The
// framework holds every open window and finds it by its class name; a closed window is no longer found and
// is deleted by the framework later (not during the call that closed it).

class Window : public Object {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Window.Constructor: builds and opens the window; the framework holds it from then on.
  void Constructor();

  // The name the class is registered under ("Fenster1.Fenster1").
  virtual std::string ClassName() const = 0;

  // Events; the base handles none.
  virtual void Layout() {}
  virtual void CreateControls() {}
  virtual void Event_Open() {}

  void SetMenuBar(MenuBar* bar);  // not owned; nullptr for none
  MenuBar* GetMenuBar() const;

  // Shows the window modally; returns once it is closed (Close, or its close box), delivering its events.
  void ShowModal();
  void Close();
  bool IsOpen() const;

  // Window._AddControl: the window takes the control and finds it by name from now on.
  void _AddControl(const std::string& name, std::unique_ptr<RectControl> control);
  // RuntimeWindowControlByName: nullptr for an unknown name.
  RectControl* ControlByName(std::string_view name) const;
  // The control of that name as class T (RuntimeWindowControlByName + RuntimeCheckCast). Throws RuntimeError for
  // an unknown name or another class.
  template <class T>
  T& Control(std::string_view name) const {
    RectControl* c = ControlByName(name);
    if (c == nullptr) ThrowUnknownControl(name);
    auto* t = dynamic_cast<T*>(c);
    if (t == nullptr) ThrowWrongClass(name);
    return *t;
  }
  std::vector<RectControl*> Controls() const;  // in the order they were added

  // The top-level widget, for the platform and tests.
  QWidget* Widget() const;

 protected:
  void ApplyProperty(const std::string& name, const PropertyValue& value) override;

 private:
  friend class RectControl;
  [[noreturn]] static void ThrowUnknownControl(std::string_view name);
  [[noreturn]] static void ThrowWrongClass(std::string_view name);
  void UpdateGeometry();
  void UpdateFlags();
  void UpdateTabOrder();
  void PlaceControls();
  void PressButtonFor(bool cancel);  // Return presses the default button, Escape the cancel button
  void FocusFirstEditField();
  struct State;
  std::unique_ptr<State> d_;
};

// The open window of that registered class, or nullptr.
Window* RuntimeGetImplicitWindow(std::string_view className);

// The object as class T, or RuntimeError. For casts whose result is used untested.
template <class T, class U>
T& RuntimeCheckCast(U* object) {
  auto* t = dynamic_cast<T*>(object);
  if (t == nullptr) throw RuntimeError("Objekt ist nicht von der erwarteten Klasse");
  return *t;
}

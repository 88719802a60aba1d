// Menus: the MenuItem tree is the model; every window that shows a bar builds a QMenuBar from it.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <utility>

#include "platform/internal.h"
#include "platform/names.h"
#include "platform/runtime.h"
#include "platform/ui.h"

// The views list is only filled on a tree's root, because a view registers with the bar it shows
// and Changed walks up to the root. shortcutSet tells an explicitly set shortcut, even an empty
// one, from one never set.
struct MenuItem::State {
  std::string name;
  std::string text;
  std::string shortcut;
  bool shortcutSet = false;
  bool autoEnable = false;
  MenuItem* parent = nullptr;
  std::vector<std::unique_ptr<MenuItem>> children;
  std::vector<platform::MenuViewImpl*> views;  // windows showing this tree as their bar
};

MenuItem::MenuItem() : d_(std::make_unique<State>()) {}
MenuItem::~MenuItem() = default;

void MenuItem::SetName(std::string name) {
  d_->name = std::move(name);
  Changed();
}
const std::string& MenuItem::Name() const { return d_->name; }

// Only stored: unlike the other setters it calls no Changed, so no view is rebuilt.
void MenuItem::SetAutoEnable(bool on) { d_->autoEnable = on; }
bool MenuItem::AutoEnable() const { return d_->autoEnable; }

void MenuItem::SetText(std::string text) {
  d_->text = std::move(text);
  Changed();
}
const std::string& MenuItem::Text() const { return d_->text; }

void MenuItem::SetKeyboardShortcut(std::string shortcut) {
  d_->shortcut = std::move(shortcut);
  d_->shortcutSet = true;
  Changed();
}
const std::string& MenuItem::KeyboardShortcut() const { return d_->shortcut; }
bool MenuItem::KeyboardShortcutWasSet() const { return d_->shortcutSet; }

// The parent is set before the push, so a later Changed on the child still finds this tree's root.
// A null child throws and nothing changes.
void MenuItem::Append(std::unique_ptr<MenuItem> child) {
  if (!child) throw RuntimeError("Menü: kein Eintrag zum Anhängen");
  child->d_->parent = this;
  d_->children.push_back(std::move(child));
  Changed();
}

// Only direct children are searched, and the first whose name matches by SameName wins.
MenuItem* MenuItem::Child(std::string_view name) const {
  for (const auto& child : d_->children) {
    if (platform::SameName(child->Name(), name)) return child.get();
  }
  return nullptr;
}

// Depth-first, each child before its own subtree: a match under the first child beats a same-named
// second child.
MenuItem* MenuItem::_Lookup(std::string_view name) const {
  for (const auto& child : d_->children) {
    if (platform::SameName(child->Name(), name)) return child.get();
    if (MenuItem* below = child->_Lookup(name)) return below;
  }
  return nullptr;
}

std::size_t MenuItem::Count() const { return d_->children.size(); }

MenuItem* MenuItem::Item(std::size_t index) const {
  return index < d_->children.size() ? d_->children[index].get() : nullptr;
}

MenuItem* MenuItem::Parent() const { return d_->parent; }

// ---------------------------------------------------------------------------------------------------------

namespace platform {

namespace {

enum class EditAction { None, Undo, Cut, Copy, Paste, Clear };

EditAction EditActionOf(const std::string& name) {
  if (SameName(name, "EditUndo")) return EditAction::Undo;
  if (SameName(name, "EditCut")) return EditAction::Cut;
  if (SameName(name, "EditCopy")) return EditAction::Copy;
  if (SameName(name, "EditPaste")) return EditAction::Paste;
  if (SameName(name, "EditClear")) return EditAction::Clear;
  return EditAction::None;
}

// "Cmd+" is the platform's command key, Ctrl here; "Option+" is Alt.
QKeySequence KeySequenceOf(const std::string& shortcut) {
  // No shortcut gives an empty sequence, because setShortcut is called for every leaf item.
  if (shortcut.empty()) return {};
  // Parts are trimmed and Cmd/Command and Option/Opt are mapped case-insensitively, e.g. "Cmd +
  // Option+S" becomes "Ctrl+Alt+S".
  QStringList parts = QString::fromStdString(shortcut).split('+');
  for (QString& part : parts) {
    const QString p = part.trimmed();
    if (p.compare("Cmd", Qt::CaseInsensitive) == 0 || p.compare("Command", Qt::CaseInsensitive) == 0) {
      part = "Ctrl";
    } else if (p.compare("Option", Qt::CaseInsensitive) == 0 || p.compare("Opt", Qt::CaseInsensitive) == 0) {
      part = "Alt";
    } else {
      part = p;
    }
  }
  return QKeySequence::fromString(parts.join('+'), QKeySequence::PortableText);
}

// Menu texts are shown as written: an "&" is no mnemonic.
QString Shown(const std::string& text) { return QString::fromStdString(text).replace('&', "&&"); }

// A separator still keeps its name, which becomes the separator action's object name.
bool IsSeparator(const MenuItem& item) { return item.Text() == "-"; }

// Quit items end the process with code 0. Any other item only acts when the focused edit field is
// a QLineEdit. On a read-only field only Copy acts.
void Act(MenuItem* item) {
  if (dynamic_cast<QuitMenuItem*>(item) != nullptr) {
    Quit(0);
    return;
  }
  auto* field = qobject_cast<QLineEdit*>(FocusedEditField());
  if (field == nullptr) return;
  const bool writable = !field->isReadOnly();
  switch (EditActionOf(item->Name())) {
    case EditAction::Undo:
      if (writable) field->undo();
      break;
    case EditAction::Cut:
      if (writable) field->cut();
      break;
    case EditAction::Copy:
      field->copy();
      break;
    case EditAction::Paste:
      if (writable) field->paste();
      break;
    case EditAction::Clear:
      // QLineEdit::del without a selection would delete the character after the cursor, so Clear
      // requires a selection.
      if (writable && field->hasSelectedText()) field->del();
      break;
    case EditAction::None:
      break;
  }
}

}  // namespace

// Mirrors one MenuBar tree as a window's QMenuBar. It registers in the bar's views so that every
// Changed rebuilds it, and it refreshes the edit items' enabled state on focus changes.
class MenuViewImpl final : public QObject, public MenuView {
 public:
  MenuViewImpl(MenuBar& bar, QWidget* window, std::function<void()> gone)
      : bar_(&bar), qbar_(new QMenuBar(window)), gone_(std::move(gone)) {
    qbar_->setNativeMenuBar(false);  // in the window, above its content, on every desktop
    bar.d_->views.push_back(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEditItems(); });
    Rebuild();
  }

  // bar_ is null after Gone or Abandon, and then there is nothing to unregister. qbar_ is null if
  // the window already deleted the bar, and deleting null does nothing.
  ~MenuViewImpl() override {
    if (bar_ != nullptr) std::erase(bar_->d_->views, this);
    delete qbar_.data();
  }

  QWidget* Widget() const override { return qbar_.data(); }

  // Throws away all menus and rebuilds them from the tree. qbar_ is null once Qt has destroyed the
  // bar with its window.
  void Rebuild() {
    if (qbar_ == nullptr) return;
    Clear();
    for (std::size_t i = 0; i < bar_->Count(); ++i) {
      MenuItem* top = bar_->Item(i);
      if (IsSeparator(*top)) {
        qbar_->addSeparator()->setObjectName(QString::fromStdString(top->Name()));
        continue;
      }
      qbar_->addMenu(BuildMenu(*top, qbar_.data()));
    }
    UpdateEditItems();
  }

  // The tree is being destroyed: show nothing and tell the window. Nothing of this object is used after gone().
  void Gone() {
    Clear();
    bar_ = nullptr;
    // gone_ is moved to a local first, because the window's callback destroys this view, and gone_
    // with it, during the call.
    auto gone = std::move(gone_);
    if (gone) gone();
  }

  // The tree is being destroyed at the end of the process, after Qt: the view forgets it without a call into Qt.
  // Nothing will show it again.
  void Abandon() {
    bar_ = nullptr;
    gone_ = nullptr;
  }

 private:
  // qbar_->clear does not delete the menus. menus_ holds every menu, parents before their
  // submenus. Deleting a parent deletes its submenus, whose QPointers then read null and are
  // skipped.
  void Clear() {
    editItems_.clear();
    if (qbar_ == nullptr) return;
    qbar_->clear();
    for (auto& menu : menus_) delete menu.data();
    menus_.clear();
  }

  // An item with children becomes a submenu, a "-" item becomes a separator, and any other item
  // becomes an action. Top-level items always become menus, even empty ones.
  QMenu* BuildMenu(MenuItem& item, QWidget* parent) {
    auto* menu = new QMenu(Shown(item.Text()), parent);
    menus_.push_back(menu);
    menu->setObjectName(QString::fromStdString(item.Name()));
    menu->menuAction()->setObjectName(QString::fromStdString(item.Name()));
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateEditItems(); });
    for (std::size_t i = 0; i < item.Count(); ++i) {
      MenuItem* child = item.Item(i);
      if (IsSeparator(*child)) {
        menu->addSeparator()->setObjectName(QString::fromStdString(child->Name()));
      } else if (child->Count() > 0) {
        menu->addMenu(BuildMenu(*child, menu));
      } else {
        QAction* action = menu->addAction(Shown(child->Text()));
        action->setObjectName(QString::fromStdString(child->Name()));
        action->setShortcut(KeySequenceOf(child->KeyboardShortcut()));
        action->setShortcutContext(Qt::WindowShortcut);
        // The raw child pointer stays valid, because destroying the tree first clears the menus
        // through Gone.
        connect(action, &QAction::triggered, this, [child] { Dispatch([child] { Act(child); }); });
        if (EditActionOf(child->Name()) != EditAction::None) editItems_.emplace_back(action, child);
      }
    }
    return menu;
  }

  // The Edit items work on the focused edit field and are disabled while none has the focus; on a read-only
  // field only copying is possible.
  void UpdateEditItems() {
    // After Gone or Abandon the items are already cleared or the tree is gone. Example: with a
    // read-only field focused only Copy is enabled, and with no line edit focused all are
    // disabled.
    if (bar_ == nullptr) return;
    auto* field = qobject_cast<QLineEdit*>(FocusedEditField());
    for (auto& [action, item] : editItems_) {
      if (action == nullptr) continue;
      const bool copyOnly = EditActionOf(item->Name()) == EditAction::Copy;
      action->setEnabled(field != nullptr && (copyOnly || !field->isReadOnly()));
    }
  }

  MenuBar* bar_;
  QPointer<QMenuBar> qbar_;
  // Every QMenu built, nested ones included, held as QPointer because a parent's deletion may
  // already have freed it.
  std::vector<QPointer<QMenu>> menus_;
  std::vector<std::pair<QPointer<QAction>, MenuItem*>> editItems_;
  std::function<void()> gone_;
};

std::unique_ptr<MenuView> NewMenuView(MenuBar& bar, QWidget* window, std::function<void()> gone) {
  return std::make_unique<MenuViewImpl>(bar, window, std::move(gone));
}

}  // namespace platform

// An item outside any bar is its own root with no views, so the call does nothing.
void MenuItem::Changed() {
  const MenuItem* root = this;
  while (root->d_->parent != nullptr) root = root->d_->parent;
  const auto views = root->d_->views;
  for (platform::MenuViewImpl* view : views) view->Rebuild();
}

// The bar unregisters from the application first. Each view then either empties itself and tells
// its window (Gone) or, once the process is ending, only forgets the tree without calling Qt
// (Abandon). A copy is iterated because a Gone may destroy its view.
MenuBar::~MenuBar() {
  if (Application* app = RuntimeAppObject(); app != nullptr && app->GetMenuBar() == this) app->SetMenuBar(nullptr);
  const auto views = d_->views;
  for (platform::MenuViewImpl* view : views) {
    if (platform::ProcessEnding()) {
      view->Abandon();
    } else {
      view->Gone();
    }
  }
  d_->views.clear();
}

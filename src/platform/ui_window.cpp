// Windows on Qt widgets. The top-level widget holds the menu bar (when the window shows one) above a content
// area of exactly the window's Width and Height, in which the controls sit at their own coordinates.

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "platform/internal.h"
#include "platform/names.h"
#include "platform/runtime.h"
#include "platform/ui.h"

using platform::SameName;

namespace {

class WindowWidget final : public QWidget {
 public:
  std::function<void()> onCloseBox;
  std::function<void(bool)> onReturnOrEscape;  // true for Escape

 protected:
  // The close box closes the window the way Close does; no code of the program runs for it.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (onCloseBox) onCloseBox();
  }

  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && onReturnOrEscape &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      onReturnOrEscape(key == Qt::Key_Escape);
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

class ContentWidget final : public QWidget {
 public:
  using QWidget::QWidget;
  QSize designSize{300, 300};
  std::function<void()> onResize;

  QSize sizeHint() const override { return designSize; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
  }
};

constexpr int kLargest = QWIDGETSIZE_MAX;

int Clamp(int v) { return std::clamp(v, 0, kLargest); }

}  // namespace

struct Window::State {
  QPointer<WindowWidget> top;
  ContentWidget* content = nullptr;
  QVBoxLayout* layout = nullptr;
  MenuBar* menuBar = nullptr;
  std::unique_ptr<platform::MenuView> menuView;
  std::vector<std::unique_ptr<RectControl>> controls;
  bool constructed = false;
  bool built = false;  // Layout, CreateControls and Open have run: the window may be shown
  bool open = false;
};

Window::Window() : d_(std::make_unique<State>()) {
  platform::RequireRuntime();
  d_->top = new WindowWidget;
  d_->top->setAttribute(Qt::WA_QuitOnClose, false);  // ending on the last close is the framework's decision
  d_->layout = new QVBoxLayout(d_->top);
  d_->layout->setContentsMargins(0, 0, 0, 0);
  d_->layout->setSpacing(0);
  d_->content = new ContentWidget(d_->top);
  d_->layout->addWidget(d_->content);
  d_->top->onCloseBox = [this] { Close(); };
  d_->top->onReturnOrEscape = [this](bool escape) { PressButtonFor(escape); };
  d_->content->onResize = [this] { PlaceControls(); };
  UpdateFlags();
  UpdateGeometry();
}

Window::~Window() {
  platform::ForgetWindow(this);
  d_->menuView.reset();
  d_->controls.clear();
  delete d_->top.data();
}

void Window::Constructor() {
  if (d_->constructed) throw RuntimeError("Das Fenster " + ClassName() + " ist schon gebaut");
  d_->constructed = true;
  d_->open = true;
  platform::HoldWindow(this);
  try {
    Layout();
    CreateControls();
    Event_Open();
  } catch (...) {
    Close();  // the framework lets go of a window that could not be built
    throw;
  }
  if (!d_->open) return;  // closed by its own Open handler
  d_->built = true;
  UpdateGeometry();
  if (platform::BoolProperty(*this, "Visible", true)) {
    if (platform::BoolProperty(*this, "FullScreen", false)) {
      d_->top->showFullScreen();
    } else {
      d_->top->show();
    }
    FocusFirstEditField();
  }
}

void Window::SetMenuBar(MenuBar* bar) {
  if (bar == d_->menuBar) return;
  d_->layout->setMenuBar(nullptr);
  d_->menuView.reset();
  d_->menuBar = bar;
  if (bar != nullptr) {
    d_->menuView = platform::NewMenuView(*bar, d_->top, [this] {
      // The bar is being destroyed; the window goes on without one.
      d_->layout->setMenuBar(nullptr);
      d_->menuBar = nullptr;
      d_->menuView.reset();
      UpdateGeometry();
    });
    d_->layout->setMenuBar(d_->menuView->Widget());
    d_->menuView->Widget()->setVisible(platform::BoolProperty(*this, "MenuBarVisible", true));
  }
  UpdateGeometry();
}

MenuBar* Window::GetMenuBar() const { return d_->menuBar; }

void Window::ShowModal() {
  if (!d_->open) return;
  platform::BusyScope busy;  // this window stays alive until the wait is over, closed or not
  QPointer<QWidget> before = QApplication::activeWindow();
  QWidget* top = d_->top;
  if (top->windowModality() != Qt::ApplicationModal) {
    if (top->isVisible()) top->hide();  // modality changes only while hidden
    top->setWindowModality(Qt::ApplicationModal);
  }
  top->show();
  top->raise();
  top->activateWindow();
  FocusFirstEditField();
  platform::RunLoopUntil([this] { return !d_->open; });
  if (d_->open && !platform::QuitRequested()) {
    top->hide();
    top->setWindowModality(Qt::NonModal);
    top->show();
  }
  // The window the user came from takes the keys again (a window manager would do it, where there is one).
  if (before != nullptr && before != top && before->isVisible()) before->activateWindow();
  // A handler that failed while this window waited: the failure goes on through the code that waited.
  if (auto error = RuntimeTakeHandlerException()) std::rethrow_exception(error);
}

void Window::Close() {
  if (!d_->open) return;
  d_->open = false;
  if (d_->top != nullptr) d_->top->hide();
  platform::ReleaseWindow(this);
  platform::WakeLoops();
}

bool Window::IsOpen() const { return d_->open; }

void Window::_AddControl(const std::string& name, std::unique_ptr<RectControl> control) {
  if (!control) throw RuntimeError("Steuerelement " + name + ": kein Objekt");
  if (ControlByName(name) != nullptr) throw RuntimeError("Steuerelement " + name + " gibt es schon");
  control->AttachTo(this, name);
  QWidget* widget = control->Widget();
  widget->setParent(d_->content);
  control->ApplyGeometry();
  widget->setVisible(platform::BoolProperty(*control, "Visible", true));
  d_->controls.push_back(std::move(control));
  UpdateTabOrder();
}

RectControl* Window::ControlByName(std::string_view name) const {
  for (const auto& control : d_->controls) {
    if (SameName(control->Name(), name)) return control.get();
  }
  return nullptr;
}

std::vector<RectControl*> Window::Controls() const {
  std::vector<RectControl*> all;
  for (const auto& control : d_->controls) all.push_back(control.get());
  return all;
}

QWidget* Window::Widget() const { return d_->top.data(); }

void Window::ThrowUnknownControl(std::string_view name) {
  throw RuntimeError("Steuerelement " + std::string(name) + " gibt es in diesem Fenster nicht");
}

void Window::ThrowWrongClass(std::string_view name) {
  throw RuntimeError("Steuerelement " + std::string(name) + " ist nicht von der erwarteten Klasse");
}

void Window::ApplyProperty(const std::string& name, const PropertyValue& value) {
  QWidget* top = d_->top;
  if (top == nullptr) return;
  if (SameName(name, "Title")) {
    top->setWindowTitle(QString::fromStdString(platform::AsString(name, value)));
  } else if (SameName(name, "Width") || SameName(name, "Height") || SameName(name, "MinWidth") ||
             SameName(name, "MinHeight") || SameName(name, "MaxWidth") || SameName(name, "MaxHeight") ||
             SameName(name, "Resizeable") || SameName(name, "Resizable")) {
    UpdateGeometry();
  } else if (SameName(name, "Left") || SameName(name, "Top")) {
    const auto left = Property("Left"), topPos = Property("Top");
    top->move(left ? platform::AsInt("Left", *left) : top->x(), topPos ? platform::AsInt("Top", *topPos) : top->y());
  } else if (SameName(name, "CloseButton") || SameName(name, "MinimizeButton") ||
             SameName(name, "MaximizeButton")) {
    UpdateFlags();
  } else if (SameName(name, "Visible")) {
    // Shown only once built: the flags set after "Visible" in a property list would otherwise change a shown
    // window, which fixes its place on the screen instead of leaving it to the window manager.
    if (d_->built && d_->open) top->setVisible(platform::AsBool(name, value));
  } else if (SameName(name, "HasBackColor") || SameName(name, "BackColor")) {
    const auto has = Property("HasBackColor");
    const auto color = Property("BackColor");
    const bool on = has && platform::AsBool("HasBackColor", *has) && color;
    d_->content->setAutoFillBackground(on);
    if (on) {
      QPalette palette = d_->content->palette();
      palette.setColor(QPalette::Window, platform::ToQColor(platform::AsColor("BackColor", *color)));
      d_->content->setPalette(palette);
    }
  } else if (SameName(name, "MenuBarVisible")) {
    if (d_->menuView) d_->menuView->Widget()->setVisible(platform::AsBool(name, value));
    UpdateGeometry();
  } else if (SameName(name, "FullScreen")) {
    if (d_->built && d_->open && top->isVisible()) {
      platform::AsBool(name, value) ? top->showFullScreen() : top->showNormal();
    }
  }
  // Placement, Frame, Composite, LiveResize, MacProcID and the like are only kept.
}

// The content area is Width x Height; a window that cannot be resized keeps exactly that size (with its menu
// bar above), one that can stays between its minimum and maximum size.
void Window::UpdateGeometry() {
  const auto number = [this](const char* name, int fallback) { return platform::IntProperty(*this, name, fallback); };
  const int width = Clamp(number("Width", 300)), height = Clamp(number("Height", 300));
  auto resizable = Property("Resizeable");
  if (!resizable) resizable = Property("Resizable");
  const bool canResize = !resizable || platform::AsBool("Resizeable", *resizable);
  ContentWidget* content = d_->content;
  content->designSize = QSize(width, height);
  if (canResize) {
    content->setMinimumSize(Clamp(number("MinWidth", 0)), Clamp(number("MinHeight", 0)));
    content->setMaximumSize(Clamp(number("MaxWidth", kLargest)), Clamp(number("MaxHeight", kLargest)));
    d_->top->setMinimumSize(0, 0);
    d_->top->setMaximumSize(kLargest, kLargest);
    d_->layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  } else {
    content->setFixedSize(width, height);
    d_->layout->setSizeConstraint(QLayout::SetFixedSize);
  }
  content->updateGeometry();
  d_->layout->invalidate();
  d_->layout->activate();
  d_->top->resize(d_->top->sizeHint());
}

void Window::UpdateFlags() {
  const auto flag = [this](const char* name) { return platform::BoolProperty(*this, name, true); };
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (flag("CloseButton")) flags |= Qt::WindowCloseButtonHint;
  if (flag("MinimizeButton")) flags |= Qt::WindowMinimizeButtonHint;
  if (flag("MaximizeButton")) flags |= Qt::WindowMaximizeButtonHint;
  QWidget* top = d_->top;
  if (top->windowFlags() == flags) return;
  const bool visible = top->isVisible();
  top->setWindowFlags(flags);
  if (visible) top->show();
}

// Tab moves through the controls that take the focus in the order of their TabIndex.
void Window::UpdateTabOrder() {
  std::vector<std::pair<int, QWidget*>> order;
  for (const auto& control : d_->controls) {
    QWidget* w = control->Widget();
    if (w == nullptr || !(w->focusPolicy() & Qt::TabFocus)) continue;
    order.emplace_back(platform::IntProperty(*control, "TabIndex", static_cast<int>(order.size()) + 100000), w);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void Window::PlaceControls() {
  for (const auto& control : d_->controls) control->ApplyGeometry();
}

void Window::PressButtonFor(bool cancel) {
  for (const auto& control : d_->controls) {
    auto* button = dynamic_cast<PushButton*>(control.get());
    if (button == nullptr) continue;
    const auto role = button->Property(cancel ? "Cancel" : "Default");
    QWidget* w = button->Widget();
    if (role && platform::AsBool("Default", *role) && w->isEnabled() && w->isVisible()) {
      static_cast<QAbstractButton*>(w)->click();
      return;
    }
  }
}

// Typing starts in the first edit field of the tab order, as the user expects of a form.
void Window::FocusFirstEditField() {
  if (d_->top->focusWidget() != nullptr) return;
  std::vector<std::pair<int, QWidget*>> fields;
  for (const auto& control : d_->controls) {
    if (dynamic_cast<EditField*>(control.get()) == nullptr) continue;
    QWidget* w = control->Widget();
    if (!w->isEnabled() || !w->isVisibleTo(d_->top)) continue;
    fields.emplace_back(platform::IntProperty(*control, "TabIndex", 0), w);
  }
  if (fields.empty()) return;
  std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  fields.front().second->setFocus(Qt::OtherFocusReason);
}

Window* RuntimeGetImplicitWindow(std::string_view className) {
  for (Window* window : platform::OpenWindows()) {
    if (window->ClassName() == className) return window;
  }
  return nullptr;
}

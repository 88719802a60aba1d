// Controls: push buttons, labels and edit fields on Qt widgets. Every property is kept (Object); those that
// mean something here take effect on the widget.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <utility>

#include "platform/internal.h"
#include "platform/names.h"
#include "platform/ui.h"

using platform::SameName;

namespace {

// Every EditField's widget carries this dynamic property. FocusedEditField checks for it to tell
// an EditField's QLineEdit apart from any other widget that can take focus.
constexpr const char* kEditFieldMark = "umsatzbote.editfield";

template <class W>
W* NewWidget() {
  // Each control constructor hands this widget straight to RectControl's constructor, so the
  // runtime is required here, before any widget exists.
  platform::RequireRuntime();
  return new W;
}

// The font families that stand in for the names in the property lists. "System" is the desktop's own font;
// "Geneva" is a broad sans-serif, as DejaVu Sans is, which every set-up of this program installs.
QFont FontFor(const std::string& name) {
  // "System", "SmallSystem" and an empty name keep the application's font unchanged. Any other
  // name becomes the first of several families, ending in the application's own family. For
  // example, "Geneva" gives Geneva, DejaVu Sans, Verdana, then the default family.
  QFont font = QApplication::font();
  if (name.empty() || SameName(name, "System") || SameName(name, "SmallSystem")) return font;
  QStringList families{QString::fromStdString(name)};
  if (SameName(name, "Geneva")) families << "DejaVu Sans" << "Verdana";
  families << font.family();
  font.setFamilies(families);
  // When none of the listed families is installed, the hint lets Qt choose a sans-serif.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Sizes in the program's units: 0 (the default) and 2 are points of a 72 dpi screen, one point a pixel here;
// 1 pixels, 3 inches, 4 millimetres.
double PixelsOf(double size, int unit) {
  // Examples: size 12 with unit 0, 1 or 2 stays 12; 0.5 with unit 3 gives 36; 10 with unit 4 gives
  // about 28.35. Any other unit number is also taken as pixels.
  switch (unit) {
    case 3:
      return size * 72.0;
    case 4:
      return size * 72.0 / 25.4;
    default:
      return size;
  }
}

// QPushButton reads a single '&' as a mnemonic mark, so each one is doubled: "Laden & Prüfen"
// becomes "Laden && Prüfen". PushButton::Caption undoes this.
QString Caption(const std::string& text) { return QString::fromStdString(text).replace('&', "&&"); }

}  // namespace

QColor platform::ToQColor(Color c) {
  // rgb holds 0xRRGGBB, so 0xFF8000 gives (255, 128, 0); any bits above the low 24 are ignored.
  return QColor(static_cast<int>((c.rgb >> 16) & 0xFF), static_cast<int>((c.rgb >> 8) & 0xFF),
                static_cast<int>(c.rgb & 0xFF));
}

struct RectControl::State {
  // A QPointer becomes null if Qt deletes the widget, for example together with a parent. Every
  // Apply method and the destructor check for that.
  QPointer<QWidget> widget;
  std::string name;
  Window* window = nullptr;
};

RectControl::RectControl(QWidget* widget) : d_(std::make_unique<State>()) {
  d_->widget = widget;
  // The control, not Qt, decides when the widget dies, so closing the widget must not delete it.
  // 80 by 22 is the size until geometry properties arrive.
  widget->setAttribute(Qt::WA_DeleteOnClose, false);
  widget->resize(80, 22);
}

// Deleting through the QPointer is a no-op when Qt has already deleted the widget.
RectControl::~RectControl() { delete d_->widget.data(); }

// This gives every control its default font even when no font property is ever set.
void RectControl::Constructor() { ApplyFont(); }

const std::string& RectControl::Name() const { return d_->name; }
Window* RectControl::ParentWindow() const { return d_->window; }
QWidget* RectControl::Widget() const { return d_->widget.data(); }

// The Window calls this when it takes the control. Until then, Visible is not applied and geometry
// ignores the window's size.
void RectControl::AttachTo(Window* window, const std::string& name) {
  d_->name = name;
  d_->window = window;
}

void RectControl::SetTextSize(float size) { SetProperty("TextSize", static_cast<double>(size)); }

float RectControl::TextSize() const {
  const auto value = Property("TextSize");
  // With no TextSize set, this returns 0, which ApplyFont treats as "keep the font's own size".
  return value ? static_cast<float>(platform::AsDouble("TextSize", *value)) : 0.0f;
}

void RectControl::SetTextUnit(int unit) { SetProperty("TextUnit", static_cast<std::int32_t>(unit)); }

void RectControl::ApplyFont() {
  QWidget* w = d_->widget.data();
  if (w == nullptr) return;
  const auto family = Property("TextFont");
  QFont font = FontFor(family ? platform::AsString("TextFont", *family) : std::string());
  const double pixels = PixelsOf(TextSize(), platform::IntProperty(*this, "TextUnit", 0));
  // The size is rounded to whole pixels with a floor of 1: 0.4 pixels rounds to 0 and becomes 1.
  if (pixels > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(platform::BoolProperty(*this, "Bold", false));
  font.setItalic(platform::BoolProperty(*this, "Italic", false));
  font.setUnderline(platform::BoolProperty(*this, "Underline", false));
  w->setFont(font);
}

// Position and size in the window's coordinates. A control locked to the right or bottom edge follows that edge
// when the window's content grows beyond its designed size; locked to both edges, it stretches.
void RectControl::ApplyGeometry() {
  QWidget* w = d_->widget.data();
  if (w == nullptr) return;
  const auto number = [this](const char* name, int fallback) { return platform::IntProperty(*this, name, fallback); };
  const auto flag = [this](const char* name) { return platform::BoolProperty(*this, name, false); };
  // A missing property falls back to the widget's current geometry, so setting Left alone keeps
  // the size.
  int left = number("Left", w->x()), top = number("Top", w->y());
  int width = number("Width", w->width()), height = number("Height", w->height());
  if (d_->window != nullptr && d_->window->Widget() != nullptr) {
    QWidget* content = w->parentWidget();
    const auto designWidth = d_->window->Property("Width");
    const auto designHeight = d_->window->Property("Height");
    if (content != nullptr && designWidth && designHeight) {
      const int dx = content->width() - platform::AsInt("Width", *designWidth);
      const int dy = content->height() - platform::AsInt("Height", *designHeight);
      if (flag("LockRight")) (flag("LockLeft") ? width : left) += dx;
      if (flag("LockBottom")) (flag("LockTop") ? height : top) += dy;
    }
  }
  w->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void RectControl::ApplyProperty(const std::string& name, const PropertyValue& value) {
  QWidget* w = d_->widget.data();
  if (w == nullptr) return;
  // Any one of these names recomputes the whole rectangle from all stored properties, so the order
  // in which they are set does not matter.
  if (SameName(name, "Left") || SameName(name, "Top") || SameName(name, "Width") || SameName(name, "Height") ||
      SameName(name, "LockLeft") || SameName(name, "LockTop") || SameName(name, "LockRight") ||
      SameName(name, "LockBottom")) {
    ApplyGeometry();
  } else if (SameName(name, "TextFont") || SameName(name, "TextSize") || SameName(name, "TextUnit") ||
             SameName(name, "Bold") || SameName(name, "Italic") || SameName(name, "Underline")) {
    ApplyFont();
  } else if (SameName(name, "Enabled")) {
    w->setEnabled(platform::AsBool(name, value));
  } else if (SameName(name, "Visible")) {
    // A widget without its window would appear as a window of its own; it is shown once it is added.
    if (d_->window != nullptr) w->setVisible(platform::AsBool(name, value));
  } else if (SameName(name, "HelpTag")) {
    w->setToolTip(QString::fromStdString(platform::AsString(name, value)));
  } else if (SameName(name, "TabIndex") || SameName(name, "TabStop")) {
    // Widgets with NoFocus, such as labels, keep it. For others, TabStop false gives ClickFocus: a
    // click still focuses the widget, but Tab passes over it.
    if (SameName(name, "TabStop") && w->focusPolicy() != Qt::NoFocus) {
      w->setFocusPolicy(platform::AsBool(name, value) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (d_->window != nullptr) d_->window->UpdateTabOrder();
  }
  // Everything else (Index, TabPanelIndex, AutoDeactivate, InitialParent, DataSource, ...) is only kept.
}

// ---------------------------------------------------------------------------------------------------------

PushButton::PushButton() : RectControl(NewWidget<QPushButton>()) {
  auto* button = static_cast<QPushButton*>(Widget());
  // Without this, a focused button would become the default and take Return; the window handles
  // Return through PressButtonFor instead.
  button->setAutoDefault(false);
  // Using the button as the context object drops the connection when the widget is destroyed, so
  // the lambda never runs after the widget is gone.
  QObject::connect(button, &QPushButton::clicked, button, [this] {
    auto handler = action_;  // the handler may bind another one while it runs
    platform::Dispatch(handler);
  });
}

std::string PushButton::Caption() const {
  // This reverses the doubling done by ::Caption: "A && B" reads back as "A & B".
  return static_cast<QPushButton*>(Widget())->text().replace("&&", "&").toStdString();
}

void PushButton::SetCaption(const std::string& caption) { SetProperty("Caption", caption); }

void PushButton::SetActionHandler(std::function<void()> handler) { action_ = std::move(handler); }
bool PushButton::HasActionHandler() const { return static_cast<bool>(action_); }

void PushButton::ApplyProperty(const std::string& name, const PropertyValue& value) {
  auto* button = static_cast<QPushButton*>(Widget());
  if (SameName(name, "Caption")) {
    button->setText(::Caption(platform::AsString(name, value)));
  } else if (SameName(name, "Default")) {
    button->setDefault(platform::AsBool(name, value));  // drawn as the default; Return is the window's work
  } else if (SameName(name, "Cancel")) {
    platform::AsBool(name, value);  // kept; Escape is the window's work
  } else {
    RectControl::ApplyProperty(name, value);
  }
}

// ---------------------------------------------------------------------------------------------------------

StaticText::StaticText() : RectControl(NewWidget<QLabel>()) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setTextFormat(Qt::PlainText);  // a file name with "<" is shown as it is
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string StaticText::Text() const { return static_cast<QLabel*>(Widget())->text().toStdString(); }

void StaticText::SetText(const std::string& text) { SetProperty("Text", text); }

void StaticText::ApplyProperty(const std::string& name, const PropertyValue& value) {
  auto* label = static_cast<QLabel*>(Widget());
  if (SameName(name, "Text")) {
    label->setText(QString::fromStdString(platform::AsString(name, value)));
  } else if (SameName(name, "TextAlign")) {
    const int align = platform::AsInt(name, value);
    // 1 centres and 2 aligns right; 0 and any other value align left. Text always starts at the
    // top.
    const Qt::Alignment horizontal = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
  } else if (SameName(name, "TextColor")) {
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role.
    palette.setColor(QPalette::WindowText, platform::ToQColor(platform::AsColor(name, value)));
    label->setPalette(palette);
  } else if (SameName(name, "Multiline")) {
    label->setWordWrap(platform::AsBool(name, value));
  } else {
    RectControl::ApplyProperty(name, value);
  }
}

// ---------------------------------------------------------------------------------------------------------

EditField::EditField() : RectControl(NewWidget<QLineEdit>()) {
  auto* field = static_cast<QLineEdit*>(Widget());
  field->setProperty(kEditFieldMark, true);
  // StrongFocus lets the field take focus both by Tab and by click.
  field->setFocusPolicy(Qt::StrongFocus);
}

std::string EditField::Text() const { return static_cast<QLineEdit*>(Widget())->text().toStdString(); }

void EditField::SetText(const std::string& text) { SetProperty("Text", text); }

void EditField::ApplyProperty(const std::string& name, const PropertyValue& value) {
  auto* field = static_cast<QLineEdit*>(Widget());
  if (SameName(name, "Text")) {
    field->setText(QString::fromStdString(platform::AsString(name, value)));
  } else if (SameName(name, "Password")) {
    field->setEchoMode(platform::AsBool(name, value) ? QLineEdit::Password : QLineEdit::Normal);
  } else if (SameName(name, "ReadOnly")) {
    field->setReadOnly(platform::AsBool(name, value));
  } else if (SameName(name, "LimitText")) {
    const int limit = platform::AsInt(name, value);
    // Zero or a negative limit restores QLineEdit's own maximum of 32767 characters.
    field->setMaxLength(limit > 0 ? limit : 32767);  // 0: no limit of its own
  } else if (SameName(name, "Border")) {
    field->setFrame(platform::AsBool(name, value));
  } else if (SameName(name, "Alignment")) {
    const int align = platform::AsInt(name, value);  // 0 default, 1 left, 2 centre, 3 right
    // 0 and 1 both align left; any value other than 2 or 3 also aligns left.
    field->setAlignment((align == 2 ? Qt::AlignHCenter : align == 3 ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter);
  } else if (SameName(name, "TextColor") || SameName(name, "BackColor")) {
    QPalette palette = field->palette();
    // TextColor sets the Text role and BackColor the Base role, which QLineEdit uses for its text
    // and its background.
    palette.setColor(SameName(name, "TextColor") ? QPalette::Text : QPalette::Base,
                     platform::ToQColor(platform::AsColor(name, value)));
    field->setPalette(palette);
  } else {
    RectControl::ApplyProperty(name, value);
  }
}

// ---------------------------------------------------------------------------------------------------------

void RuntimeInstallInstanceEventHandler(RectControl& control, std::string_view event, std::function<void()> handler) {
  auto* button = dynamic_cast<PushButton*>(&control);
  // The error names the control by the name it was added under, which is empty if the control has
  // not been added yet.
  if (button == nullptr || !SameName(event, "Action")) {
    throw RuntimeError("Ereignis " + std::string(event) + " gibt es für " + control.Name() + " nicht");
  }
  button->SetActionHandler(std::move(handler));
}

namespace platform {

QWidget* FocusedEditField() {
  QWidget* focus = QApplication::focusWidget();
  // This returns nullptr when nothing has focus, or when the focused widget lacks the EditField
  // mark.
  return focus != nullptr && focus->property(kEditFieldMark).toBool() ? focus : nullptr;
}

}  // namespace platform

// The confirmation window wBestaetigung: one instance while open, a new one after closing, its layout, and the
// ways that end its modal display.

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gui_test_support.h"
#include "import/confirm_window.h"

using namespace guitest;

namespace {

// Each test starts and stops the runtime with fake modal services.
class ConfirmWindowTest : public RuntimeTest {};

TEST_F(ConfirmWindowTest, OneWindowWhileOpenAndANewOneWithTheSameLayoutAfterClosing) {
  // While the window is open, the instance call returns the same object. The two controls after
  // two calls show that its controls are not added a second time.
  wBestaetigung& erstes = wBestaetigung::wBestaetigungInstance();
  EXPECT_EQ(&wBestaetigung::wBestaetigungInstance(), &erstes);
  EXPECT_EQ(erstes.Controls().size(), 2u) << "built once";
  // The enlarged size must not carry over; the window built after Close must come back at 302 by
  // 133.
  erstes.Widget()->resize(500, 300);  // the user makes it bigger; the next one starts at its own size again
  erstes.Close();
  // Once closed, the runtime knows no window of that class name, so the next instance call builds
  // a new one.
  ASSERT_EQ(RuntimeGetImplicitWindow(wBestaetigung::kKlassenname), nullptr);

  wBestaetigung& w = wBestaetigung::wBestaetigungInstance();
  EXPECT_TRUE(w.IsOpen());
  QWidget* top = w.Widget();
  EXPECT_EQ(top->windowTitle(), "Bestätigung");
  EXPECT_EQ(w.GetMenuBar(), nullptr);
  // Both the window's menu bar and any QMenuBar child widget must be absent.
  EXPECT_EQ(ShownMenuBar(w), nullptr);
  EXPECT_EQ(top->size(), QSize(302, 133));
  EXPECT_NE(top->minimumSize(), top->maximumSize()) << "resizable";
  const Qt::WindowFlags flags = top->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);

  // This is an ASSERT because the lines below index Controls()[0] and [1].
  ASSERT_EQ(w.Controls().size(), 2u);
  StaticText& label = w.StaticText1();
  // The label comes first and the button second, the same order as their TabIndex values 0 and 1.
  EXPECT_EQ(w.Controls()[0], &label);
  EXPECT_EQ(label.Text(), "Script ausgeführt");
  EXPECT_EQ(label.Widget()->geometry(), QRect(60, 19, 182, 30));
  EXPECT_EQ(label.Widget()->font().pixelSize(), 16);
  // The pixel size of 16 is checked without any TextUnit property being present.
  EXPECT_FALSE(label.HasProperty("TextUnit"));
  EXPECT_EQ(label.Property("TextFont"), PropertyValue(std::string("Geneva")));
  EXPECT_EQ(label.Property("TextAlign"), PropertyValue(std::int32_t{1}));
  // A TextAlign of 1 shows on the QLabel as horizontal centring.
  EXPECT_TRUE(qobject_cast<QLabel*>(label.Widget())->alignment() & Qt::AlignHCenter);

  PushButton& ok = w.pbOK();
  EXPECT_EQ(w.Controls()[1], &ok);
  EXPECT_EQ(ok.Caption(), "OK");
  EXPECT_EQ(ok.Widget()->geometry(), QRect(116, 72, 69, 20));
  EXPECT_EQ(ok.Widget()->font().pixelSize(), 10);
  EXPECT_FALSE(ok.HasProperty("TextUnit"));
  // Because it is the default button, Return in the third test reaches "OK".
  EXPECT_TRUE(qobject_cast<QPushButton*>(ok.Widget())->isDefault());
  EXPECT_EQ(ok.Property("Cancel"), PropertyValue(false));
  EXPECT_EQ(ok.Property("TabIndex"), PropertyValue(std::int32_t{1}));
}

TEST_F(ConfirmWindowTest, TheWindowAndItsTwoControlsCarryTheirPropertyValues) {
  const std::string leer;
  const PropertyList fenster{
      {"Placement", std::int32_t{0}},     {"Width", std::int32_t{302}},     {"Height", std::int32_t{133}},
      {"MinWidth", std::int32_t{64}},     {"MinHeight", std::int32_t{64}},  {"MaxWidth", std::int32_t{32000}},
      {"MaxHeight", std::int32_t{32000}}, {"Frame", std::int32_t{0}},       {"Composite", false},
      {"HasBackColor", false},            {"BackColor", Color{0xFFFFFF}},   {"Title", std::string("Bestätigung")},
      {"Visible", true},                  {"FullScreen", false},            {"MenuBarVisible", true},
      {"CloseButton", true},              {"Resizeable", true},             {"LiveResize", false},
      {"MaximizeButton", true},           {"MinimizeButton", true},         {"MacProcID", std::int32_t{0}},
  };
  // property, the label's value, the button's value; none where that control's list has no such entry
  using Wert = std::optional<PropertyValue>;
  // The Index is the smallest int32, written as -2147483647 - 1 because the literal 2147483648
  // does not fit an int and would narrow in the braces.
  const std::vector<std::tuple<const char*, Wert, Wert>> controls{
      {"Name", std::string("StaticText1"), std::string("pbOK")},
      {"Index", std::int32_t{-2147483647 - 1}, std::int32_t{-2147483647 - 1}},
      {"TabPanelIndex", std::int32_t{0}, std::int32_t{0}},
      {"Visible", true, true},
      {"Left", std::int32_t{60}, std::int32_t{116}},
      {"Top", std::int32_t{19}, std::int32_t{72}},
      {"Width", std::int32_t{182}, std::int32_t{69}},
      {"Height", std::int32_t{30}, std::int32_t{20}},
      {"InitialParent", leer, leer},
      {"HelpTag", leer, leer},
      {"AutoDeactivate", true, true},
      {"LockLeft", false, false},
      {"LockTop", false, false},
      {"LockRight", false, false},
      {"LockBottom", false, false},
      {"TextFont", std::string("Geneva"), std::string("Geneva")},
      {"Bold", false, false},
      {"Italic", false, false},
      {"Underline", false, false},
      {"Text", std::string("Script ausgeführt"), std::nullopt},
      {"TextAlign", std::int32_t{1}, std::nullopt},
      {"TextColor", Color{0x000000}, std::nullopt},
      {"MultiLine", false, std::nullopt},
      {"Caption", std::nullopt, std::string("OK")},
      {"Default", std::nullopt, true},
      {"Cancel", std::nullopt, false},
      {"Enabled", true, true},
      {"DataSource", leer, std::nullopt},
      {"DataField", leer, std::nullopt},
      {"TabIndex", std::int32_t{0}, std::int32_t{1}},
      {"TabStop", true, true},
  };

  wBestaetigung& w = wBestaetigung::wBestaetigungInstance();
  // Wrapping the expected value in Wert makes a missing property fail the check, not compare as
  // equal.
  for (const auto& [name, wert] : fenster) EXPECT_EQ(w.Property(name), Wert(wert)) << name;
  for (const auto& [name, label, knopf] : controls) {
    EXPECT_EQ(w.StaticText1().Property(name), label) << "StaticText1 " << name;
    // Where nullopt is expected, Property must report the entry as absent rather than return a
    // default value.
    EXPECT_EQ(w.pbOK().Property(name), knopf) << "pbOK " << name;
  }
  w.Close();
}

TEST_F(ConfirmWindowTest, OkTheCloseBoxAndReturnEachEndShowModal) {
  for (const char* weg : {"OK", "close box", "Return"}) {
    SCOPED_TRACE(weg);
    wBestaetigung& w = wBestaetigung::wBestaetigungInstance();
    // The flag is held by shared_ptr so the delayed check can still read it after this loop round
    // has ended.
    auto zurueck = std::make_shared<bool>(false);
    // ShowModal blocks in a nested event loop, so the action runs from that loop once the window
    // is shown modally.
    WhenModalShown<QWidget>([&w, weg, zurueck](QWidget* shown) {
      Later(
          [zurueck] {  // a way that fails must not hang the test
            if (*zurueck) return;
            ADD_FAILURE() << "ShowModal did not return";
            if (Window* offen = RuntimeGetImplicitWindow(wBestaetigung::kKlassenname)) offen->Close();
          },
          3000);
      EXPECT_EQ(shown, w.Widget());
      if (std::string(weg) == "OK") {
        Click(w.pbOK());
      } else if (std::string(weg) == "close box") {
        shown->close();
      } else {
        // Activating the window first is what lets the Return key reach its focus widget and
        // trigger the default button.
        Activate(w);
        PressKeys(w, QKeySequence(Qt::Key_Return));
      }
    });
    w.ShowModal();
    *zurueck = true;
    // Each way leaves no open window behind, so the next round starts with a fresh instance.
    EXPECT_EQ(RuntimeGetImplicitWindow(wBestaetigung::kKlassenname), nullptr);
    EXPECT_FALSE(RuntimeTakeHandlerException());
  }
}

}  // namespace

// The main window Fenster1 as it is built: the accessor and the import state, the window's properties and menu
// bar, the nine controls against the layout table, and which click runs which handler.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "import/main_window.h"
#include "shell/menu_bar.h"

using namespace guitest;

namespace {

// Starts and stops the runtime around each test; the shared menu bar goes before the runtime, as at the end of
// the program, so every test starts without one.
class MainWindowTest : public RuntimeTest {
 protected:
  void TearDown() override {
    // Releasing here as well as at the end of any test that releases the bar itself is harmless:
    // the menu bar tests release twice in one run and still pass.
    Menü::ReleaseInstance();
    RuntimeTest::TearDown();
  }
};

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. For example,
// "ä" is the bytes 0xC3 0xA4: only 0xC3 counts, so the letter counts once.
int CountCharacters(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST_F(MainWindowTest, TheAccessorBuildsOneWindowAndThenReturnsItUnchanged) {
  // Nothing is registered under this name yet, so the window seen below is the one the accessor
  // itself created.
  ASSERT_EQ(RuntimeGetImplicitWindow("Fenster1.Fenster1"), nullptr);
  Fenster1& w = Fenster1::Fenster1Instance();
  EXPECT_TRUE(w.IsOpen());
  EXPECT_TRUE(w.Widget()->isVisible());
  EXPECT_EQ(RuntimeGetImplicitWindow("Fenster1.Fenster1"), &w);
  EXPECT_FALSE(w.f.has_value());
  EXPECT_TRUE(w.zeilen.empty());
  EXPECT_EQ(w.anz_zeilen, 0);
  EXPECT_EQ(w.StaticText3().Text(), "");
  EXPECT_EQ(w.ed_Kontoname().Text(), "");

  // Every piece of state is changed before the second call. A rebuild or a reset would bring back
  // the empty values checked above.
  w.f = FolderItem("/tmp/umsatz.csv");
  w.zeilen = {"Datum;Betrag", "05.03.2008;-1,5"};
  w.anz_zeilen = 1;
  w.ed_Kontoname().SetText("Giro");
  // The vector's address is kept so that the second call can be shown to hand back the same member
  // and not an equal copy.
  const std::vector<std::string>* liste = &w.zeilen;
  // The top-level widgets are counted before the second call, so that an extra window would raise
  // this number.
  const auto fensterVorher = QApplication::topLevelWidgets().size();

  Fenster1& again = Fenster1::Fenster1Instance();
  EXPECT_EQ(&again, &w);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), fensterVorher) << "no second window";
  // A second build of the controls would leave more than the table's nine.
  EXPECT_EQ(again.Controls().size(), 9u) << "nothing built a second time";
  EXPECT_EQ(again.f, FolderItem("/tmp/umsatz.csv"));
  EXPECT_EQ(&again.zeilen, liste);
  EXPECT_EQ(again.zeilen.size(), 2u);
  EXPECT_EQ(again.anz_zeilen, 1);
  EXPECT_EQ(again.ed_Kontoname().Text(), "Giro");
}

// Covers the window properties that a user sees, and the menu items that the window reaches
// through its accessors.
TEST_F(MainWindowTest, TheWindowHasItsTitleFixedSizeBoxesAndTheSharedMenuBar) {
  Fenster1& w = Fenster1::Fenster1Instance();
  QWidget* top = w.Widget();
  EXPECT_EQ(top->windowTitle(), "Umsatzbote v1.0");
  EXPECT_EQ(w.GetMenuBar(), &Menü::MenüInstance());
  QMenuBar* shown = ShownMenuBar(w);
  ASSERT_NE(shown, nullptr);
  // The 258 pixels are the client area. With a 24-pixel menu bar, for example, the whole window is
  // 365 x 282.
  EXPECT_EQ(top->size(), QSize(365, 258 + shown->height())) << "365 x 258 below the menu bar";
  // When the minimum and maximum sizes are equal, the window cannot be dragged to another size.
  EXPECT_EQ(top->minimumSize(), top->maximumSize()) << "not resizable";
  const Qt::WindowFlags flags = top->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // The limits are kept although a fixed window never reaches them.
  EXPECT_EQ(w.Property("MinWidth"), PropertyValue(std::int32_t{64}));
  EXPECT_EQ(w.Property("MaxHeight"), PropertyValue(std::int32_t{32000}));

  // The menu-item accessors find the bar's items by name, anywhere in its menus.
  ASSERT_NE(w.FileQuit(), nullptr);
  // "Beenden" sits in the "Ablage" menu, yet the window finds it by its name alone.
  EXPECT_EQ(w.FileQuit()->Text(), "Beenden");
  EXPECT_EQ(w.UntitledMenu2()->Text(), "Ablage");
  EXPECT_EQ(w.UntitledMenu0()->Text(), "Bearbeiten");
  // The separator is an ordinary item whose text is "-".
  EXPECT_EQ(w.UntitledMenu1()->Text(), "-");
  EXPECT_EQ(w.EditUndo()->Text(), "Undo");
  EXPECT_EQ(w.EditCut()->Text(), "Ausschneiden");
  EXPECT_EQ(w.EditCopy()->Text(), "Kopieren");
  EXPECT_EQ(w.EditPaste()->Text(), "Einfügen");
  EXPECT_EQ(w.EditClear()->Text(), "Löschen");
  // An accessor for an item the bar does not hold returns nullptr. It does not fail.
  EXPECT_EQ(w.UntitledMenu3(), nullptr);
}

// The kind of control chooses which class-specific checks run in the switch below.
enum class Art { Knopf, Label, Feld };

// Holds one row of the layout table: the frame in window coordinates, the tab position, and the
// text or caption expected.
struct ErwartetesControl {
  const char* name;
  Art art;
  int left, top, width, height, tabIndex;
  float textSize;
  bool textUnit;  // whether the unit 0 was set
  std::string text;
};

TEST_F(MainWindowTest, TheNineControlsFollowTheLayoutTable) {
  // The instruction names the two buttons by their captions, in double quotes.
  const std::string anleitung = std::string("Die Daten müssen im csv-Format exportiert werden und diese Datei dann mit ") +
                                "\"" + "Datei auswählen" + "\"" +
                                " ausgewählt werden. Danach den Kontonamen so eingeben, wie er in der Kontenmappe in "
                                "Bank X angelegt wurde und auf " +
                                "\"" + "An Bank X senden" + "\"" + " klicken.";
  // The text has 232 characters but takes 235 bytes, because "ü", "ä" and "ä" each take two bytes
  // in UTF-8.
  ASSERT_EQ(CountCharacters(anleitung), 232);
  ASSERT_EQ(anleitung.size(), 235u);

  // The rows are listed in creation order, which is also the tab order 0 to 8. The controls are
  // compared by position, so the order matters.
  const std::vector<ErwartetesControl> tabelle{
      {"btn_quit", Art::Knopf, 276, 218, 69, 20, 0, 12, true, "Ende"},
      {"btn_save", Art::Knopf, 20, 218, 127, 20, 1, 12, true, "An Bank X senden"},
      {"btn_datei", Art::Knopf, 20, 165, 127, 20, 2, 12, true, "Datei auswählen"},
      {"StaticText1", Art::Label, 20, 14, 353, 20, 3, 12, true, "Import von Buchungen nach Bank X"},
      {"ed_Kontoname", Art::Feld, 137, 106, 208, 22, 4, 12, false, ""},
      {"StaticText2", Art::Label, 20, 106, 112, 20, 5, 12, true, "Name des Kontos:"},
      {"StaticText3", Art::Label, 159, 165, 212, 20, 6, 12, true, ""},
      {"StaticText4", Art::Label, 20, 119, 127, 20, 7, 9, true, "(in Bank X-Kontenmappe)"},
      {"StaticText5", Art::Label, 19, 36, 326, 53, 8, 9, true, anleitung},
  };

  Fenster1& w = Fenster1::Fenster1Instance();
  const std::vector<RectControl*> controls = w.Controls();
  // Both lists must match in size before they are indexed side by side.
  ASSERT_EQ(controls.size(), tabelle.size());
  for (std::size_t i = 0; i < tabelle.size(); ++i) {
    const ErwartetesControl& e = tabelle[i];
    SCOPED_TRACE(e.name);
    RectControl* c = controls[i];
    // This is an ASSERT because if the order is wrong, every other check in the row would compare
    // the wrong control.
    ASSERT_EQ(c->Name(), e.name) << "created in the table's order";
    EXPECT_EQ(w.ControlByName(e.name), c);
    EXPECT_EQ(c->ParentWindow(), &w);

    EXPECT_EQ(c->Widget()->geometry(), QRect(e.left, e.top, e.width, e.height)) << "frames are never adjusted";
    EXPECT_EQ(c->Property("TabIndex"), PropertyValue(std::int32_t{e.tabIndex}));
    EXPECT_EQ(c->TextSize(), e.textSize);
    // The pixel size is the text size truncated to an int, so 12 gives 12 and 9 gives 9.
    EXPECT_EQ(c->Widget()->font().pixelSize(), static_cast<int>(e.textSize));
    // Only ed_Kontoname has textUnit false, so the edit field is the one control without a
    // TextUnit property.
    if (e.textUnit) {
      EXPECT_EQ(c->Property("TextUnit"), PropertyValue(std::int32_t{0}));
    } else {
      EXPECT_FALSE(c->HasProperty("TextUnit"));
    }
    // INT32_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int,
    // and negating it would produce a wider type.
    EXPECT_EQ(c->Property("Index"), PropertyValue(std::int32_t{-2147483647 - 1}));
    EXPECT_EQ(c->Property("TextFont"), PropertyValue(std::string("System")));

    switch (e.art) {
      case Art::Knopf: {
        // A failed cast means the row names the wrong class. The ASSERT then ends the checks for
        // that row.
        auto* knopf = dynamic_cast<PushButton*>(c);
        ASSERT_NE(knopf, nullptr);
        EXPECT_EQ(knopf->Caption(), e.text);
        // Both the control's caption and the text on the QPushButton are checked, so the two
        // cannot drift apart.
        EXPECT_EQ(qobject_cast<QPushButton*>(c->Widget())->text().toStdString(), e.text);
        EXPECT_EQ(c->Property("Default"), PropertyValue(false));
        EXPECT_EQ(c->Property("TabStop"), PropertyValue(true));
        break;
      }
      case Art::Label: {
        auto* label = dynamic_cast<StaticText*>(c);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), e.text);
        auto* shown = qobject_cast<QLabel*>(c->Widget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().toStdString(), e.text);
        // Only the instruction wraps; the labels hold no tab stop.
        EXPECT_EQ(shown->wordWrap(), std::string(e.name) == "StaticText5");
        EXPECT_FALSE(c->HasProperty("TabStop"));
        break;
      }
      case Art::Feld: {
        auto* feld = dynamic_cast<EditField*>(c);
        ASSERT_NE(feld, nullptr);
        EXPECT_EQ(feld->Text(), e.text);
        EXPECT_EQ(c->Property("Border"), PropertyValue(true));
        EXPECT_EQ(c->Property("TabStop"), PropertyValue(true));
        break;
      }
    }
  }
}

// Each listed property holds the listed value.
void ErwarteWerte(const Object& o, const PropertyList& werte) {
  // Property returns an optional. Comparing it with an engaged optional makes a missing property
  // fail as well as a wrong value, and the name is streamed into the failure message.
  for (const auto& [name, wert] : werte) {
    EXPECT_EQ(o.Property(name), std::optional<PropertyValue>(wert)) << name;
  }
}

// The window's list, and each control's shared and class values. A wrong one shows on the screen or at the keys:
// the account name typed as a password, centred labels, a button that Escape presses.
TEST_F(MainWindowTest, TheWindowAndEveryControlCarryTheirPropertyValues) {
  // One empty string used for every text property that starts empty.
  const std::string leer;
  const PropertyList fenster{
      {"Placement", std::int32_t{0}},     {"Width", std::int32_t{365}},     {"Height", std::int32_t{258}},
      {"MinWidth", std::int32_t{64}},     {"MinHeight", std::int32_t{64}},  {"MaxWidth", std::int32_t{32000}},
      {"MaxHeight", std::int32_t{32000}}, {"Frame", std::int32_t{0}},       {"Composite", false},
      {"HasBackColor", false},            {"BackColor", Color{0xFFFFFF}},
      {"Title", std::string("Umsatzbote v1.0")},
      {"Visible", true},                  {"FullScreen", false},            {"MenuBarVisible", true},
      {"CloseButton", true},              {"Resizeable", false},            {"LiveResize", false},
      {"MaximizeButton", false},          {"MinimizeButton", true},         {"MacProcID", std::int32_t{0}},
  };
  // These values hold for every control, whatever its class.
  const PropertyList gemeinsam{
      {"Index", std::int32_t{-2147483647 - 1}}, {"LockLeft", false},         {"LockTop", false},
      {"LockRight", false},                     {"LockBottom", false},       {"TabPanelIndex", std::int32_t{0}},
      {"Enabled", true},                        {"Visible", true},           {"HelpTag", leer},
      {"AutoDeactivate", true},                 {"TextFont", std::string("System")}, {"Bold", false},
      {"Italic", false},                        {"Underline", false},        {"InitialParent", leer},
  };
  const PropertyList knopf{{"TabStop", true}, {"Default", false}, {"Cancel", false}};
  const PropertyList label{
      {"TextAlign", std::int32_t{0}}, {"TextColor", Color{0x000000}}, {"DataSource", leer}, {"DataField", leer}};
  const PropertyList feld{
      {"TabStop", true},     {"Border", true},               {"ScrollbarVertical", true},
      {"UseFocusRing", true}, {"Multiline", false},          {"ScrollbarHorizontal", false},
      {"Styled", false},     {"Password", false},            {"ReadOnly", false},
      {"AcceptTabs", false}, {"TextColor", Color{0x000000}}, {"BackColor", Color{0xFFFFFF}},
      {"Format", leer},      {"Text", leer},                 {"Mask", leer},
      {"DataSource", leer},  {"DataField", leer},            {"LimitText", std::int32_t{0}},
      {"Alignment", std::int32_t{0}},
  };

  Fenster1& w = Fenster1::Fenster1Instance();
  ErwarteWerte(w, fenster);
  for (RectControl* c : w.Controls()) {
    SCOPED_TRACE(c->Name());
    EXPECT_EQ(c->Property("Name"), PropertyValue(c->Name()));
    ErwarteWerte(*c, gemeinsam);
    // Controls are sorted by dynamic_cast. Anything that is neither a button nor a label falls
    // through to the field list, and here that is only ed_Kontoname.
    if (dynamic_cast<PushButton*>(c) != nullptr) {
      ErwarteWerte(*c, knopf);
    } else if (dynamic_cast<StaticText*>(c) != nullptr) {
      ErwarteWerte(*c, label);
      // StaticText5 is the only multiline label. This matches the word-wrap check in the layout
      // test.
      EXPECT_EQ(c->Property("Multiline"), PropertyValue(c->Name() == "StaticText5"));
    } else {
      ErwarteWerte(*c, feld);
    }
  }
}

// Counts which handler runs; the window is otherwise the program's own.
class ZaehlFenster : public Fenster1 {
 public:
  // Records the name of each handler in the order it ran.
  std::vector<std::string> gelaufen;
  void btn_quit_Action() override { gelaufen.push_back("btn_quit_Action"); }
  void btn_save_Action() override { gelaufen.push_back("btn_save_Action"); }
  void btn_datei_Action() override { gelaufen.push_back("btn_datei_Action"); }
};

TEST_F(MainWindowTest, EachButtonRunsItsOwnHandlerOnceAndTheOtherControlsRunNone) {
  auto* w = new ZaehlFenster;
  // Constructor builds the controls, so it must run before any Control or ControlByName lookup.
  w->Constructor();
  for (const char* name : {"btn_quit", "btn_save", "btn_datei"}) {
    SCOPED_TRACE(name);
    // The list is cleared for each button, so the check that follows sees only that click.
    w->gelaufen.clear();
    Click(w->Control<PushButton>(name));
    // Exactly one entry is expected. A second run, or another button's handler, would lengthen the
    // list.
    EXPECT_EQ(w->gelaufen, std::vector<std::string>{std::string(name) + "_Action"});
  }
  w->gelaufen.clear();
  for (const char* name : {"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5", "ed_Kontoname"}) {
    Click(*w->ControlByName(name));
  }
  // None of the six labels or the field may trigger any of the three button handlers.
  EXPECT_TRUE(w->gelaufen.empty());
  // Checks that no handler raised an exception that the runtime caught and stored.
  EXPECT_FALSE(RuntimeTakeHandlerException());
}

TEST_F(MainWindowTest, EndeQuitsWithStatusZeroAndClosesNothing) {
  Fenster1& w = Fenster1::Fenster1Instance();
  // The click is scheduled to run once the event loop has started, because RuntimeRun blocks.
  Later([&] { Click(w.btn_quit()); });
  Later([] { Quit(7); }, 3000);  // only if "Ende" did not end the loop
  // This blocks until something ends the loop: either "Ende" or the 3000 ms fallback.
  RuntimeRun();
  // Quitting ends the run but leaves the window open.
  EXPECT_TRUE(w.IsOpen());
  // StopRuntime returns the exit status: 0 when "Ende" ended the run, 7 when the fallback did.
  EXPECT_EQ(StopRuntime(), 0);
}

}  // namespace

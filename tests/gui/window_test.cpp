// Windows and controls: construction, the framework's hold on open windows, closing, modal display, clicks and
// the handlers they run, control lookup, and the property lists.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <stdexcept>

#include "gui_test_support.h"

using namespace guitest;

namespace {

// Notes its own destruction, to see when the framework deletes a closed window.
class WatchedWindow : public TestWindow {
 public:
  // The flag is shared so the test can still read it after the framework has deleted the window,
  // and this member with it.
  explicit WatchedWindow(std::shared_ptr<bool> destroyed) : destroyed_(std::move(destroyed)) {}
  // Sets the flag the test holds; the tests poll it to see exactly when deletion happens.
  ~WatchedWindow() override { *destroyed_ = true; }

 private:
  std::shared_ptr<bool> destroyed_;
};

// No members of its own: the `modal` fake whose messages the exception test reads comes from
// RuntimeTest.
class WindowTest : public RuntimeTest {};

TEST_F(WindowTest, ConstructionRaisesTheEventsOpensTheWindowAndTheFrameworkHoldsIt) {
  std::vector<std::string> events;
  // Allocated with new and never deleted by the test: once constructed, the open window is found
  // by its name through RuntimeGetImplicitWindow.
  auto* w = new TestWindow("Probe.Probe");
  w->onLayout = [&](TestWindow& self) {
    events.push_back("Layout");
    // "Visible" in the list does not show the window yet; the flags after it must change a window not shown.
    RuntimeMassPropertySetter(self, {{"Width", 365}, {"Height", 258}, {"Title", std::string("Umsatzbote v1.0")},
                                     {"Visible", true}, {"Resizeable", false}, {"MaximizeButton", false},
                                     {"MacProcID", 0}});
    EXPECT_FALSE(self.Widget()->isVisible()) << "shown before it is built";
  };
  w->onCreateControls = [&](TestWindow&) { events.push_back("CreateControls"); };
  w->onOpen = [&](TestWindow& self) {
    events.push_back("Open");
    EXPECT_FALSE(self.Widget()->isVisible()) << "shown only after Open";
  };
  // Before Constructor the name resolves to nothing, so the later lookup shows that Constructor
  // itself made the framework hold the window.
  EXPECT_EQ(RuntimeGetImplicitWindow("Probe.Probe"), nullptr);
  w->Constructor();

  // Constructor raises Layout, then CreateControls, then Open, and shows the window only after
  // Open has returned.
  EXPECT_EQ(events, (std::vector<std::string>{"Layout", "CreateControls", "Open"}));
  EXPECT_TRUE(w->IsOpen());
  EXPECT_TRUE(w->Widget()->isVisible());
  EXPECT_EQ(RuntimeGetImplicitWindow("Probe.Probe"), w);
  // Lookup goes by the exact name, so another name finds nothing.
  EXPECT_EQ(RuntimeGetImplicitWindow("Other.Other"), nullptr);
  EXPECT_EQ(w->Widget()->windowTitle(), "Umsatzbote v1.0");
  // Width and Height are the content area; a window that cannot be resized keeps exactly that size.
  QWidget* top = w->Widget();
  // Equal minimum and maximum sizes are how a window with Resizeable false appears in Qt.
  EXPECT_EQ(top->minimumSize(), top->maximumSize());
  ASSERT_EQ(top->size(), QSize(365, 258));
  // Nothing fixed its place on the screen: the window manager places it.
  EXPECT_FALSE(top->testAttribute(Qt::WA_Moved));
  // Kept although it means nothing here.
  EXPECT_EQ(w->Property("MacProcID"), PropertyValue(std::int32_t{0}));
  // A second Constructor on a window already built is refused with RuntimeError.
  EXPECT_THROW(w->Constructor(), RuntimeError);
}

TEST_F(WindowTest, TheContentAreaKeepsItsSizeBelowAMenuBarAndAResizableWindowKeepsItsLimits) {
  MenuBar bar;
  auto item = std::make_unique<MenuItem>();
  item->SetName("M");
  item->SetText("Ablage");
  bar.Append(std::move(item));
  auto* w = new TestWindow;
  w->onLayout = [&](TestWindow& self) {
    // The bar is set in Layout, before the size properties, so the Height given must still be read
    // as the content area below it.
    self.SetMenuBar(&bar);
    RuntimeMassPropertySetter(self, {{"Width", 302}, {"Height", 133}, {"MinWidth", 64}, {"MinHeight", 64},
                                     {"MaxWidth", 32000}, {"MaxHeight", 32000}, {"Resizeable", true}});
  };
  w->Constructor();
  QMenuBar* shown = ShownMenuBar(*w);
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(shown->height(), 0);
  // Worked example: Height 133 with a bar 24 pixels high gives a widget 157 pixels high; the width
  // gains nothing and stays 302.
  EXPECT_EQ(w->Widget()->height(), 133 + shown->height());
  EXPECT_EQ(w->Widget()->width(), 302);
  // With Resizeable true the limits differ, and MinHeight 64 still holds as a lower bound.
  EXPECT_NE(w->Widget()->minimumSize(), w->Widget()->maximumSize());
  EXPECT_GE(w->Widget()->minimumHeight(), 64);
  // GetMenuBar returns the very bar passed to SetMenuBar.
  EXPECT_EQ(w->GetMenuBar(), &bar);
}

TEST_F(WindowTest, TheCloseBoxRunsNoCodeOfTheWindowAndTheClosedWindowIsDeletedLater) {
  auto destroyed = std::make_shared<bool>(false);
  int clicks = 0;
  auto* w = new WatchedWindow(destroyed);
  w->onCreateControls = [&](TestWindow& self) {
    self.Add<PushButton>("btn", {{"Caption", std::string("Ende")}});
    // Counting clicks lets the test show that closing never runs this handler.
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("btn"), "Action", [&] { ++clicks; });
  };
  w->Constructor();

  w->Widget()->close();  // what the close box does
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(w->IsOpen());
  // A closed window is no longer found by its name at once, well before it is deleted.
  EXPECT_EQ(RuntimeGetImplicitWindow("TestWindow.TestWindow"), nullptr);
  EXPECT_FALSE(*destroyed) << "never inside the call that closed it";
  // Deletion happens later from the event loop; ProcessEventsUntil delivers events until the flag
  // turns true.
  ProcessEventsUntil([&] { return *destroyed; });
  EXPECT_TRUE(*destroyed);
}

TEST_F(WindowTest, AHandlerThatClosesItsOwnWindowKeepsItUntilTheHandlerReturns) {
  auto destroyed = std::make_shared<bool>(false);
  bool usableAfterClose = false;
  auto* w = new WatchedWindow(destroyed);
  w->onCreateControls = [&](TestWindow& self) {
    self.Add<PushButton>("pbOK");
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("pbOK"), "Action", [&] {
      self.Close();
      // Events are delivered while the handler still runs (a message box, a long loop letting the windows paint).
      ProcessEvents();
      // The window must outlive its own Close while the handler runs, so its controls are still
      // found after events were delivered.
      usableAfterClose = !*destroyed && self.ControlByName("pbOK") != nullptr;
    });
  };
  w->Constructor();
  Click(w->Control<PushButton>("pbOK"));
  // Checked right after Click, so the handler has already run by the time Click returns.
  EXPECT_TRUE(usableAfterClose);
  // Only once the handler has returned does the pending deletion take place.
  ProcessEventsUntil([&] { return *destroyed; });
  EXPECT_TRUE(*destroyed) << "deleted once the handler has returned";
}

TEST_F(WindowTest, ShowModalReturnsOnceTheWindowIsClosedByCloseOrByItsCloseBox) {
  for (bool byCloseBox : {false, true}) {
    SCOPED_TRACE(byCloseBox ? "close box" : "Close");
    auto* w = new TestWindow("wBestaetigung.wBestaetigung");
    int okClicks = 0;
    w->onCreateControls = [&](TestWindow& self) {
      self.Add<PushButton>("pbOK", {{"Caption", std::string("OK")}, {"Default", true}});
      RuntimeInstallInstanceEventHandler(self.Control<PushButton>("pbOK"), "Action", [&okClicks, &self] {
        ++okClicks;
        self.Close();
      });
    };
    w->Constructor();
    // ShowModal blocks until the window closes, so the close must be posted beforehand and come
    // from the loop ShowModal runs.
    Later([w, byCloseBox] {
      if (byCloseBox) {
        w->Widget()->close();
      } else {
        Click(w->Control<PushButton>("pbOK"));
      }
    });
    w->ShowModal();  // returns only once the window has closed
    EXPECT_FALSE(w->IsOpen());
    // The close box runs no handler, so on that path the OK count stays 0.
    EXPECT_EQ(okClicks, byCloseBox ? 0 : 1);
    EXPECT_EQ(RuntimeGetImplicitWindow("wBestaetigung.wBestaetigung"), nullptr);
    // Lets pending events run, the closed window's deletion among them, before the next round
    // builds a window of the same name.
    ProcessEvents();
  }
}

TEST_F(WindowTest, EachClickRunsTheHandlerOnceFromTheEventLoop) {
  auto* w = new TestWindow;
  int clicks = 0;
  w->onCreateControls = [&](TestWindow& self) {
    self.Add<PushButton>("btn_save", {{"Left", 20}, {"Top", 218}, {"Width", 127}, {"Height", 20}});
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("btn_save"), "Action", [&] { ++clicks; });
  };
  w->Constructor();
  auto& button = w->Control<PushButton>("btn_save");
  // Installing an Action handler is what HasActionHandler reports.
  EXPECT_TRUE(button.HasActionHandler());
  // The clicks run inside the loop RuntimeRun enters; Quit(7) ends that loop and its status comes
  // back from StopRuntime.
  Later([&] {
    Click(button);
    Click(button);
    Click(button);
    Quit(7);
  });
  RuntimeRun();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(StopRuntime(), 7);
}

TEST_F(WindowTest, ControlLookupThrowsForAnUnknownNameOrAnotherClass) {
  auto* w = new TestWindow;
  w->onCreateControls = [](TestWindow& self) {
    self.Add<EditField>("ed_Kontoname");
    self.Add<StaticText>("StaticText1");
  };
  w->Constructor();
  EXPECT_NO_THROW(w->Control<EditField>("ed_Kontoname"));
  // Lookup by a base class succeeds: a StaticText can be asked for as a RectControl.
  EXPECT_NO_THROW(w->Control<RectControl>("StaticText1"));
  // A known name asked for as the wrong class throws as well.
  EXPECT_THROW(w->Control<PushButton>("ed_Kontoname"), RuntimeError);
  EXPECT_THROW(w->Control<StaticText>("StaticText9"), RuntimeError);
  // Control throws for an unknown name, whereas ControlByName returns null, the form to use where
  // absence is allowed.
  EXPECT_EQ(w->ControlByName("StaticText9"), nullptr);
  // A second control under a name already taken is refused.
  EXPECT_THROW(w->_AddControl("StaticText1", std::make_unique<StaticText>()), RuntimeError);
  // Installing an Action handler on an EditField throws RuntimeError.
  EXPECT_THROW(RuntimeInstallInstanceEventHandler(w->Control<EditField>("ed_Kontoname"), "Action", [] {}),
               RuntimeError);
  // The refused add left the list at two, in the order the controls were added.
  ASSERT_EQ(w->Controls().size(), 2u);
  EXPECT_EQ(w->Controls()[0]->Name(), "ed_Kontoname");
  EXPECT_EQ(w->Controls()[1]->ParentWindow(), w);
}

TEST_F(WindowTest, AnExceptionInAHandlerEndsTheLoopAndComesOutOfRuntimeRun) {
  auto* w = new TestWindow;
  int runs = 0;
  w->onCreateControls = [&](TestWindow& self) {
    self.Add<PushButton>("btn");
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("btn"), "Action", [&] {
      ++runs;
      throw std::out_of_range("Index außerhalb der Liste");
    });
  };
  w->Constructor();
  Later([&] {
    Click(w->Control<PushButton>("btn"));
    Click(w->Control<PushButton>("btn"));  // no handler runs while the failure is on its way out
  });
  try {
    // The exception leaves RuntimeRun with its own type and text, which is why the catch names
    // std::out_of_range.
    RuntimeRun();
    ADD_FAILURE() << "RuntimeRun returned normally";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Index außerhalb der Liste");
  }
  // Only the first click's handler ran.
  EXPECT_EQ(runs, 1);

  // The report: a message with the text, and the run ends with status 1.
  RuntimeUnhandledException(std::make_exception_ptr(std::out_of_range("Index außerhalb der Liste")));
  // The report goes through the modal services as exactly one message carrying the exception's
  // text.
  ASSERT_EQ(modal.messages.size(), 1u);
  EXPECT_NE(modal.messages[0].find("Index außerhalb der Liste"), std::string::npos);
  // After a report, StopRuntime gives status 1.
  EXPECT_EQ(StopRuntime(), 1);
}

TEST_F(WindowTest, AnExceptionInAHandlerDuringShowModalComesOutThroughTheCodeThatWaited) {
  auto* main = new TestWindow("Main.Main");
  auto* modalWindow = new TestWindow("Modal.Modal");
  modalWindow->onCreateControls = [](TestWindow& self) {
    self.Add<PushButton>("pbOK");
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("pbOK"), "Action",
                                       [] { throw RuntimeError("kaputt"); });
  };
  bool afterShowModal = false;
  main->onCreateControls = [&](TestWindow& self) {
    self.Add<PushButton>("btn");
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("btn"), "Action", [&] {
      // Built and shown inside the main button's handler; the click posted next runs in the loop
      // ShowModal enters.
      modalWindow->Constructor();
      Later([&] { Click(modalWindow->Control<PushButton>("pbOK")); });
      modalWindow->ShowModal();
      afterShowModal = true;
    });
  };
  main->Constructor();
  Later([&] { Click(main->Control<PushButton>("btn")); });
  // The modal handler's RuntimeError passes out of ShowModal, out of the main handler and out of
  // RuntimeRun.
  EXPECT_THROW(RuntimeRun(), RuntimeError);
  // ShowModal never returned normally, so the line after it did not run.
  EXPECT_FALSE(afterShowModal);
}

TEST_F(WindowTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
  auto* w = new TestWindow;
  int ok = 0, cancel = 0;
  w->onCreateControls = [&](TestWindow& self) {
    self.Add<EditField>("ed");
    self.Add<PushButton>("pbOK", {{"Default", true}});
    self.Add<PushButton>("pbCancel", {{"Cancel", true}});
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("pbOK"), "Action", [&] { ++ok; });
    RuntimeInstallInstanceEventHandler(self.Control<PushButton>("pbCancel"), "Action", [&] { ++cancel; });
  };
  w->Constructor();
  // Key events reach the focus widget only once the window is active.
  ASSERT_TRUE(Activate(*w));
  EXPECT_EQ(QApplication::focusWidget(), w->Control<EditField>("ed").Widget()) << "typing starts in the field";
  // Return typed into the edit field presses the Default button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(ok, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(cancel, 1);
  // Escape presses only the Cancel button; the OK count is unchanged.
  EXPECT_EQ(ok, 1);
}

TEST_F(WindowTest, TabMovesThroughTheControlsInTheOrderOfTabIndex) {
  auto* w = new TestWindow;
  w->onCreateControls = [](TestWindow& self) {
    // Added in an order unlike their TabIndex values, so the test shows TabIndex decides: focus
    // starts at 0 and Tab goes to 1, then 2.
    self.Add<PushButton>("btn_quit", {{"TabIndex", 2}});
    self.Add<EditField>("ed", {{"TabIndex", 0}});
    self.Add<PushButton>("btn_save", {{"TabIndex", 1}});
  };
  w->Constructor();
  ASSERT_TRUE(Activate(*w));
  ASSERT_EQ(QApplication::focusWidget(), w->Control<EditField>("ed").Widget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w->Control<PushButton>("btn_save").Widget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), w->Control<PushButton>("btn_quit").Widget());
}

// Every listed property is kept and reads back; those that mean something here show on the widget.
TEST_F(WindowTest, PropertiesAreKeptAndTakeEffect) {
  auto* w = new TestWindow;
  w->onCreateControls = [](TestWindow& self) {
    auto& label = self.Add<StaticText>("StaticText1");
    // The text size is set before the properties and reads back as a pixel size of 16.
    label.SetTextSize(16);
    // The minimum of int32 is written as -2147483647 - 1 because 2147483648 does not fit in int,
    // so it cannot be negated as a literal.
    RuntimeMassPropertySetter(label, {{"Left", 60}, {"Top", 19}, {"Width", 182}, {"Height", 30},
                                      {"Index", std::int32_t{-2147483647 - 1}}, {"TextFont", std::string("Geneva")},
                                      {"Bold", true}, {"Text", std::string("Script ausgeführt")},
                                      {"TextAlign", 1}, {"TextColor", Color{0x102030}}, {"MultiLine", true},
                                      {"HelpTag", std::string("Hilfe")}, {"DataSource", std::string()}});
    auto& button = self.Add<PushButton>("pbOK");
    button.SetTextSize(10);
    // TextUnit is set on the button only; the label, never given one, has no such property.
    button.SetTextUnit(0);
    RuntimeMassPropertySetter(button, {{"Caption", std::string("A & B")}, {"Enabled", false}, {"Italic", true},
                                       {"TextFont", std::string("System")}});
    auto& field = self.Add<EditField>("ed");
    field.SetTextSize(12);
    // LimitText 5 cuts "geheim" to "gehei"; Visible false keeps the field hidden when the window
    // shows.
    RuntimeMassPropertySetter(field, {{"Password", true}, {"ReadOnly", true}, {"LimitText", 5},
                                      {"Text", std::string("geheim")}, {"Visible", false}, {"Underline", true}});
  };
  w->Constructor();

  auto& label = w->Control<StaticText>("StaticText1");
  auto* qlabel = static_cast<QLabel*>(label.Widget());
  EXPECT_EQ(label.Text(), "Script ausgeführt");
  EXPECT_EQ(qlabel->geometry(), QRect(60, 19, 182, 30));
  EXPECT_EQ(qlabel->font().pixelSize(), 16);
  EXPECT_TRUE(qlabel->font().bold());
  // TextAlign 1 shows as horizontally centred text.
  EXPECT_TRUE(qlabel->alignment() & Qt::AlignHCenter);
  // The property was set as MultiLine and is read as Multiline; both reach the same value, which
  // turns on word wrap.
  EXPECT_TRUE(qlabel->wordWrap()) << "found under either spelling";
  EXPECT_EQ(label.Property("Multiline"), PropertyValue(true));
  // Color{0x102030} shows as red 0x10, green 0x20, blue 0x30.
  EXPECT_EQ(qlabel->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(qlabel->toolTip(), "Hilfe");
  EXPECT_EQ(label.Property("Index"), PropertyValue(std::int32_t{-2147483647 - 1}));
  EXPECT_FLOAT_EQ(label.TextSize(), 16.0f);
  EXPECT_FALSE(label.HasProperty("TextUnit"));

  auto& button = w->Control<PushButton>("pbOK");
  // The caption is shown as given, with no mnemonic taken from the ampersand.
  EXPECT_EQ(button.Caption(), "A & B") << "an ampersand is no mnemonic";
  EXPECT_FALSE(button.Widget()->isEnabled());
  EXPECT_TRUE(button.Widget()->font().italic());
  EXPECT_EQ(button.Widget()->font().pixelSize(), 10);
  EXPECT_EQ(button.Property("TextUnit"), PropertyValue(std::int32_t{0}));

  auto& field = w->Control<EditField>("ed");
  auto* qfield = static_cast<QLineEdit*>(field.Widget());
  EXPECT_EQ(qfield->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(qfield->isReadOnly());
  EXPECT_EQ(field.Text(), "gehei") << "LimitText";
  EXPECT_FALSE(qfield->isVisible());
  EXPECT_TRUE(qfield->font().underline());

  // A value of the wrong kind is refused and not kept, so placing the controls again on a resize still works.
  EXPECT_THROW(RuntimeMassPropertySetter(field, {{"Width", std::string("breit")}}), RuntimeError);
  // The refused Left leaves the earlier 60 in place.
  EXPECT_THROW(RuntimeMassPropertySetter(label, {{"Left", std::string("links")}}), RuntimeError);
  EXPECT_FALSE(field.HasProperty("Width"));
  EXPECT_EQ(label.Property("Left"), PropertyValue(std::int32_t{60}));
  // A resize places the controls again from their kept values; a refused value, had it been kept,
  // would make this throw.
  EXPECT_NO_THROW({
    w->Widget()->resize(400, 400);
    ProcessEvents();
  });
}

TEST_F(WindowTest, ControlsLockedToAnEdgeFollowItWhenTheWindowGrows) {
  auto* w = new TestWindow;
  w->onLayout = [](TestWindow& self) {
    RuntimeMassPropertySetter(self, {{"Width", 200}, {"Height", 100}, {"Resizeable", true}});
  };
  w->onCreateControls = [](TestWindow& self) {
    self.Add<PushButton>("fixed", {{"Left", 10}, {"Top", 10}, {"Width", 50}, {"Height", 20}});
    self.Add<PushButton>("right", {{"Left", 140}, {"Top", 70}, {"Width", 50}, {"Height", 20},
                                   {"LockRight", true}, {"LockBottom", true}});
    self.Add<EditField>("wide", {{"Left", 10}, {"Top", 40}, {"Width", 180}, {"Height", 22},
                                 {"LockLeft", true}, {"LockRight", true}});
  };
  w->Constructor();
  // Worked example: the window grows from 200 by 100 to 300 by 150, that is 100 wider and 50
  // taller.
  w->Widget()->resize(300, 150);
  ProcessEvents();
  // With no locks the control keeps its place and size.
  EXPECT_EQ(w->Control<PushButton>("fixed").Widget()->geometry(), QRect(10, 10, 50, 20));
  // Locked right and bottom, it moves by the growth: 140 + 100 = 240 and 70 + 50 = 120, size
  // unchanged.
  EXPECT_EQ(w->Control<PushButton>("right").Widget()->geometry(), QRect(240, 120, 50, 20));
  // Locked left and right, it keeps left 10 and stretches: 180 + 100 = 280.
  EXPECT_EQ(w->Control<EditField>("wide").Widget()->geometry(), QRect(10, 40, 280, 22));
}

TEST_F(WindowTest, WindowBoxesFollowTheProperties) {
  auto* w = new TestWindow;
  w->onLayout = [](TestWindow& self) {
    RuntimeMassPropertySetter(self, {{"CloseButton", true}, {"MaximizeButton", false}, {"MinimizeButton", true}});
  };
  w->Constructor();
  const Qt::WindowFlags flags = w->Widget()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Shown although no Visible property was given.
  EXPECT_TRUE(w->Widget()->isVisible());
}

TEST_F(WindowTest, AWindowThatFailsToBuildIsLetGo) {
  auto* w = new TestWindow("Broken.Broken");
  // Looking up a control never added throws from within CreateControls, so Constructor fails.
  w->onCreateControls = [](TestWindow& self) { self.Control<PushButton>("missing"); };
  EXPECT_THROW(w->Constructor(), RuntimeError);
  // The window that failed to build is not held under its name.
  EXPECT_EQ(RuntimeGetImplicitWindow("Broken.Broken"), nullptr);
}

TEST_F(WindowTest, ClosingTheLastWindowEndsTheRun) {
  auto* w = new TestWindow;
  w->Constructor();
  // Closing the only window ends the loop; no Quit status was given, so the run ends with 0.
  Later([w] { w->Widget()->close(); });
  RuntimeRun();
  EXPECT_EQ(StopRuntime(), 0);
}

// ---------------------------------------------------------------------------------------------------------

TEST(RuntimeLifecycle, StartsAndStopsMoreThanOnceWithTheQuitStatusOfEachRun) {
  // Two runs with different statuses show that each RuntimeExit reports its own run's status and
  // that the registry is empty again.
  for (int status : {3, 0}) {
    ASSERT_TRUE(RuntimeInit());
    RuntimeRegisterFileType("special/any", "????", "????", "");
    bool started = false;
    // The callback has run by the time RunFrameworkInitialization returns.
    RunFrameworkInitialization([&] {
      started = true;
      auto* w = new TestWindow;
      w->Constructor();
    });
    EXPECT_TRUE(started);
    Later([status] { Quit(status); });
    RuntimeRun();
    EXPECT_EQ(RuntimeExit(), status);
    EXPECT_FALSE(RuntimeFindFileType("special/any")) << "the registry starts empty again";
    EXPECT_EQ(RuntimeGetImplicitWindow("TestWindow.TestWindow"), nullptr);
  }
}

TEST(RuntimeLifecycle, WithoutADisplayInitSaysSoInOneLineAndFails) {
  // The test needs no application object already made, or RuntimeInit could not fail for want of a
  // display.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY"),
                   wayland = qgetenv("WAYLAND_DISPLAY");
  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  const bool started = RuntimeInit();
  const std::string err = testing::internal::GetCapturedStderr();
  // Only variables that were set are put back; a null QByteArray means unset, so those stay unset.
  auto restore = [](const char* name, const QByteArray& value) {
    if (!value.isNull()) qputenv(name, value);
  };
  restore("QT_QPA_PLATFORM", platform);
  restore("DISPLAY", display);
  restore("WAYLAND_DISPLAY", wayland);
  EXPECT_FALSE(started);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_NE(err.find("DISPLAY"), std::string::npos) << err;
  // Exactly one newline: the message is a single line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // A window cannot even be constructed without the runtime.
  EXPECT_THROW(TestWindow(), RuntimeError) << "no window without the runtime";
}

TEST(FileTypes, RegisterFindAndDeregister) {
  RuntimeRegisterFileType("special/any", "????", "????", "");
  auto found = RuntimeFindFileType("special/any");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->macCreator, "????");
  EXPECT_EQ(found->extensions, "");
  // Once deregistered, the name is no longer found.
  RuntimeDeregisterFileType("special/any");
  EXPECT_FALSE(RuntimeFindFileType("special/any"));
}

}  // namespace

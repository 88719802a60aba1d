// The menu bar Menü: its tree, its one instance, how windows show it, and quitting through "Beenden".

#include <QKeySequence>
#include <QMenu>

#include "gui_test_support.h"
#include "shell/menu_bar.h"

using namespace guitest;

namespace {

struct Node {
  const char* name;
  const char* parent;  // nullptr: a menu on the bar
  const char* text;
  const char* shortcut;  // nullptr: never set
  bool autoEnable;
  bool quitItem;
};

// In order of creation, which is also the order on the bar and in each menu.
const Node kTree[] = {
    {"UntitledMenu2", nullptr, "Ablage", "", false, false},
    {"FileQuit", "UntitledMenu2", "Beenden", "Cmd+Q", true, true},
    {"UntitledMenu0", nullptr, "Bearbeiten", "", false, false},
    {"EditUndo", "UntitledMenu0", "Undo", "Cmd+Z", false, false},
    {"UntitledMenu1", "UntitledMenu0", "-", nullptr, false, false},
    {"EditCut", "UntitledMenu0", "Ausschneiden", "Cmd+X", false, false},
    {"EditCopy", "UntitledMenu0", "Kopieren", "Cmd+C", false, false},
    {"EditPaste", "UntitledMenu0", "Einfügen", "Cmd+V", false, false},
    {"EditClear", "UntitledMenu0", "Löschen", "", false, false},
};

class MenuBarTest : public RuntimeTest {
 protected:
  void TearDown() override {
    Menü::ReleaseInstance();
    RuntimeTest::TearDown();
  }

  // A window showing the shared bar, as the main window does.
  TestWindow& OpenWindowWithMenu(int* clicks = nullptr) {
    auto* w = new TestWindow("Fenster1.Fenster1");
    w->onLayout = [](TestWindow& self) { self.SetMenuBar(&Menü::MenüInstance()); };
    w->onCreateControls = [clicks](TestWindow& self) {
      self.Add<PushButton>("btn_quit");
      if (clicks != nullptr) {
        RuntimeInstallInstanceEventHandler(self.Control<PushButton>("btn_quit"), "Action", [clicks] { ++*clicks; });
      }
    };
    w->Constructor();
    return *w;
  }
};

TEST_F(MenuBarTest, TheTreeHoldsTheNineNodesInOrderWithTheirTextsShortcutsAndAutoEnable) {
  Menü& bar = Menü::MenüInstance();
  ASSERT_EQ(bar.Count(), 2u);
  std::map<std::string, std::size_t> position;  // next free position under each parent
  for (const Node& row : kTree) {
    SCOPED_TRACE(row.name);
    MenuItem* item = bar._Lookup(row.name);
    ASSERT_NE(item, nullptr);
    const MenuItem* parent = row.parent == nullptr ? static_cast<const MenuItem*>(&bar) : bar.Child(row.parent);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(item->Parent(), parent);
    EXPECT_EQ(parent->Item(position[row.parent ? row.parent : ""]++), item) << "out of order";
    EXPECT_EQ(item->Text(), row.text);
    EXPECT_EQ(item->KeyboardShortcutWasSet(), row.shortcut != nullptr);
    if (row.shortcut != nullptr) EXPECT_EQ(item->KeyboardShortcut(), row.shortcut);
    EXPECT_EQ(item->AutoEnable(), row.autoEnable);
    EXPECT_EQ(dynamic_cast<QuitMenuItem*>(item) != nullptr, row.quitItem);
  }
  EXPECT_EQ(bar.Child("UntitledMenu2")->Count(), 1u);
  EXPECT_EQ(bar.Child("UntitledMenu0")->Count(), 6u);
  EXPECT_EQ(bar._Lookup("UntitledMenu3"), nullptr);
  EXPECT_EQ(bar.Child("FileQuit"), nullptr) << "Child finds direct children only";
}

TEST_F(MenuBarTest, OneInstanceFromFirstUseToTheRelease) {
  EXPECT_FALSE(Menü::HasInstance());
  Menü& first = Menü::MenüInstance();
  EXPECT_TRUE(Menü::HasInstance());
  EXPECT_EQ(&Menü::MenüInstance(), &first);
  Menü::ReleaseInstance();
  EXPECT_FALSE(Menü::HasInstance());
}

TEST_F(MenuBarTest, TheApplicationAndTheWindowShowTheSameBarAndLetGoOfItAtTheRelease) {
  auto app = std::make_unique<Application>();
  app->SetMenuBar(&Menü::MenüInstance());
  RuntimeRegisterAppObject(std::move(app));
  TestWindow& w = OpenWindowWithMenu();
  EXPECT_EQ(w.GetMenuBar(), RuntimeAppObject()->GetMenuBar());

  // As shown: the two menus, the items in order, the separator, "Cmd+" as Ctrl.
  QMenuBar* shown = ShownMenuBar(w);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->actions().size(), 2);
  EXPECT_EQ(shown->actions()[0]->text(), "Ablage");
  EXPECT_EQ(shown->actions()[1]->text(), "Bearbeiten");
  QMenu* edit = shown->actions()[1]->menu();
  ASSERT_NE(edit, nullptr);
  // The separator is drawn as a line, not as an item titled "-".
  QStringList texts;
  for (QAction* a : edit->actions()) texts << (a->isSeparator() ? "<Trennlinie>" : a->text());
  EXPECT_EQ(texts.join(" | ").toStdString(), "Undo | <Trennlinie> | Ausschneiden | Kopieren | Einfügen | Löschen");
  EXPECT_EQ(MenuAction(w, "FileQuit")->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(MenuAction(w, "EditPaste")->shortcut(), QKeySequence("Ctrl+V"));
  EXPECT_TRUE(MenuAction(w, "EditClear")->shortcut().isEmpty());

  Menü::ReleaseInstance();
  EXPECT_EQ(RuntimeAppObject()->GetMenuBar(), nullptr);
  EXPECT_EQ(w.GetMenuBar(), nullptr);
  EXPECT_EQ(MenuAction(w, "FileQuit"), nullptr);
}

TEST_F(MenuBarTest, BeendenAndCtrlQEndTheRunThroughTheQuitActionWithoutCodeOfTheProgram) {
  for (bool byShortcut : {false, true}) {
    SCOPED_TRACE(byShortcut ? "Ctrl+Q" : "Beenden");
    ASSERT_TRUE(StartRuntime());  // again after the previous round's stop
    int clicks = 0;
    TestWindow& w = OpenWindowWithMenu(&clicks);
    ASSERT_TRUE(Activate(w));
    Later([&w, byShortcut] {
      if (byShortcut) {
        PressKeys(w, QKeySequence("Ctrl+Q"));
      } else {
        MenuAction(w, "FileQuit")->trigger();
      }
    });
    Later([] { Quit(99); }, 5000);  // a safety net: a broken quit must not hang the test
    RuntimeRun();
    EXPECT_TRUE(w.IsOpen()) << "quitting closes no window itself";
    EXPECT_EQ(clicks, 0);
    Menü::ReleaseInstance();
    EXPECT_EQ(StopRuntime(), 0) << "99: the quit action did not end the run";
  }
}

}  // namespace

// The framework acts for the Edit items on the focused edit field, and disables them while none has the focus.

#include <QClipboard>
#include <QLineEdit>

#include "gui_test_support.h"
#include "shell/menu_bar.h"

using namespace guitest;

namespace {

class EditMenuTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    window = new TestWindow;
    window->onLayout = [](TestWindow& self) { self.SetMenuBar(&Menü::MenüInstance()); };
    window->onCreateControls = [](TestWindow& self) {
      self.Add<EditField>("ed_a", {{"Left", 10}, {"Top", 10}, {"Width", 200}, {"Height", 22}, {"TabIndex", 0}});
      self.Add<EditField>("ed_b", {{"Left", 10}, {"Top", 40}, {"Width", 200}, {"Height", 22}, {"TabIndex", 1}});
      self.Add<PushButton>("btn", {{"Left", 10}, {"Top", 70}, {"TabIndex", 2}});
    };
    window->Constructor();
    ASSERT_TRUE(Activate(*window));
  }
  void TearDown() override {
    Menü::ReleaseInstance();
    RuntimeTest::TearDown();
  }

  QLineEdit* Field(const char* name) { return static_cast<QLineEdit*>(window->Control<EditField>(name).Widget()); }
  void Focus(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    ProcessEvents();
  }
  // Chooses the item the way the menu does; a disabled item does nothing.
  void Choose(const char* name) {
    QAction* action = MenuAction(*window, name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }

  TestWindow* window = nullptr;
};

TEST_F(EditMenuTest, CopyAndPasteBetweenTwoFieldsThenUndoAndClear) {
  QLineEdit* a = Field("ed_a");
  QLineEdit* b = Field("ed_b");
  Focus(a);
  QTest::keyClicks(a, "Girokonto");
  a->selectAll();
  Choose("EditCopy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Girokonto");

  Focus(b);
  QTest::keyClicks(b, "Mein ");
  Choose("EditPaste");
  EXPECT_EQ(b->text(), "Mein Girokonto");
  Choose("EditUndo");
  EXPECT_EQ(b->text(), "Mein ");

  b->selectAll();
  Choose("EditClear");
  EXPECT_EQ(b->text(), "");

  Focus(a);
  a->setSelection(0, 4);
  Choose("EditCut");
  EXPECT_EQ(a->text(), "konto");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Giro");
}

TEST_F(EditMenuTest, TheItemsAreDisabledWhileNoEditFieldHasTheFocus) {
  const char* items[] = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"};
  Focus(Field("ed_a"));
  for (const char* name : items) EXPECT_TRUE(MenuAction(*window, name)->isEnabled()) << name;

  Focus(window->Control<PushButton>("btn").Widget());
  for (const char* name : items) EXPECT_FALSE(MenuAction(*window, name)->isEnabled()) << name;
  EXPECT_TRUE(MenuAction(*window, "FileQuit")->isEnabled());

  // Qt itself drops a disabled item's trigger. Reached anyway, the framework's action for the item acts on the
  // focused edit field only: with none, no field changes.
  QGuiApplication::clipboard()->setText("fremd");
  Field("ed_a")->setText("bleibt");
  QAction* paste = MenuAction(*window, "EditPaste");
  paste->setEnabled(true);
  paste->trigger();
  EXPECT_EQ(Field("ed_a")->text().toStdString(), "bleibt");
  EXPECT_EQ(Field("ed_b")->text().toStdString(), "");
}

}  // namespace

// The real modal services (Qt's message box and open-file dialog), the background-task hook, and the fonts.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <string>

#include "gui_test_support.h"
#include "platform/background_task.h"

using namespace guitest;

namespace {

// Tests that drive Qt's own dialogs through the runtime's modal calls instead of replacing them.
class RealDialogTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    RuntimeSetModalServices(nullptr);  // the real ones
  }
};

TEST_F(RealDialogTest, TheMessageBoxShowsTheTextAndClosesWithOk) {
  QString shownText;
  QStringList buttons;
  // The callback is registered before MsgBox, because MsgBox blocks until the box closes. The
  // callback clicks the box's button from inside that wait.
  WhenModalShown<QMessageBox>([&](QMessageBox* box) {
    shownText = box->text();
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    // QList::value returns nullptr when the box has no buttons, so the click avoids an
    // out-of-range index.
    QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
  });
  MsgBox("Zuerst Datei auswählen");  // returns once "OK" was clicked
  EXPECT_EQ(shownText, "Zuerst Datei auswählen");
  // The box must offer exactly one button, titled "OK".
  EXPECT_EQ(buttons, QStringList{"OK"});
}

TEST_F(RealDialogTest, TheOpenFileDialogReturnsTheTypedFileAndNoneOnCancel) {
  // QTemporaryDir removes the directory and the file when it goes out of scope.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("auszug.csv");
  // An empty file is created so that the typed path names a file that exists.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Registers the type "special/any" with no extensions, so the dialog offers only the catch-all
  // filter.
  RuntimeRegisterFileType("special/any", "????", "????", "");

  QStringList filters;
  WhenModalShown<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    // The file-name field is looked up by its object name. If it is absent, the test fails and
    // rejects the dialog so that ChooseFile returns.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) {
      ADD_FAILURE() << "the dialog has no file-name field";
      dialog->reject();
      return;
    }
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
    // If the dialog is still visible, Return did not accept the path. Rejecting it keeps the
    // blocking call from hanging.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "Return did not take the typed path";
      dialog->reject();
    }
  });
  // ChooseFile returns the chosen path as an engaged optional.
  EXPECT_EQ(RuntimeQtModalServices().ChooseFile("special/any"), std::optional<std::string>(path.toStdString()));
  EXPECT_EQ(filters, QStringList{"Alle Dateien (*)"}) << "special/any offers every file";

  // A type with extensions offers those first; Escape cancels.
  RuntimeRegisterFileType("text/csv", "????", "TEXT", "csv;.txt");
  WhenModalShown<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // Cancelling with Escape yields nullopt, not an empty path.
  EXPECT_EQ(RuntimeQtModalServices().ChooseFile("text/csv"), std::nullopt);
  EXPECT_EQ(filters, (QStringList{"text/csv (*.csv *.txt)", "Alle Dateien (*)"}));
}

// ---------------------------------------------------------------------------------------------------------

class BackgroundTaskTest : public RuntimeTest {};

// A long loop that calls the hook keeps the windows painting, whether its passes are short (reading lines) or
// long (one booking-script run each).
TEST_F(BackgroundTaskTest, TheHookLetsTheWindowsPaintDuringALongLoop) {
  // Counts the label's paint events. The filter returns false, so the label still paints.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  RunFrameworkInitialization([] {});
  auto* w = new TestWindow;
  w->onCreateControls = [](TestWindow& self) { self.Add<StaticText>("StaticText3"); };
  w->Constructor();
  // The pending events are handled before the counter is installed, so the paints counted come
  // from the loop below.
  ProcessEvents();
  auto& label = w->Control<StaticText>("StaticText3");
  label.Widget()->installEventFilter(&counter);

  // 10 means each pass sleeps 10 ms, standing for long work. 0 means passes with no sleep.
  for (const int passMs : {10, 0}) {
    SCOPED_TRACE(passMs == 0 ? "short passes" : "long passes");
    counter.paints = 0;
    // The text differs in each round ("Zeile 1 von 10", then "Zeile 1 von 0"), so each round needs
    // a fresh repaint.
    label.SetText("Zeile 1 von " + std::to_string(passMs));
    QElapsedTimer clock;
    clock.start();
    // For 300 ms, nothing but the hook hands control to the event loop. Any paint counted
    // therefore came through RuntimeBackgroundTask.
    while (clock.elapsed() < 300) {
      if (passMs > 0) QThread::msleep(passMs);
      RuntimeBackgroundTask();
    }
    EXPECT_GT(counter.paints, 0);
  }
}

// ---------------------------------------------------------------------------------------------------------

class FontTest : public RuntimeTest {};

// "System" and "Geneva" stand for fonts in which the program's texts fit the boxes they were laid out for.
TEST_F(FontTest, TextsFitTheirBoxesAtTheirPixelSizes) {
  struct Case {
    const char* font;
    float size;
    const char* text;
    int width;
    bool button;
  };
  const Case cases[] = {
      {"System", 12, "An Bank X senden", 127, true},
      {"System", 12, "Datei auswählen", 127, true},
      {"System", 12, "Ende", 69, true},
      {"System", 12, "Name des Kontos:", 112, false},
      {"System", 9, "(in Bank X-Kontenmappe)", 127, false},
      {"System", 12, "Import von Buchungen nach Bank X", 345, false},
      {"Geneva", 16, "Script ausgeführt", 182, false},
      {"Geneva", 10, "OK", 69, true},
  };
  auto* w = new TestWindow;
  w->Constructor();
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string name = "c" + std::to_string(i++);
    // Either class is held as a RectControl, so the rest of the loop treats both alike.
    auto control = c.button ? std::unique_ptr<RectControl>(std::make_unique<PushButton>())
                            : std::unique_ptr<RectControl>(std::make_unique<StaticText>());
    control->Constructor();
    // _AddControl takes the pointer. The control is then found again by name to get a reference to
    // it.
    w->_AddControl(name, std::move(control));
    RectControl& added = *w->ControlByName(name);
    added.SetTextSize(c.size);
    RuntimeMassPropertySetter(added, {{"TextFont", std::string(c.font)}});
    const QFontMetrics metrics(added.Widget()->font());
    EXPECT_EQ(added.Widget()->font().pixelSize(), static_cast<int>(c.size));
    const int margins = c.button ? 12 : 0;  // a button's frame and padding
    // For example, "Ende" in the 12-pixel System font, plus 12 pixels of button margin, must fit
    // within 69 pixels.
    EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(c.text)) + margins, c.width);
    // A button's line must fit its 20-pixel height. A label line may be up to twice the size, so
    // 18 pixels at size 9.
    EXPECT_LE(metrics.height(), c.button ? 20 : static_cast<int>(c.size * 2));
  }
}

}  // namespace

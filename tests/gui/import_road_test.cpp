// The road of one import through the main window's buttons: choosing the file, the checks of "An Bank X
// senden", the hand-over to a recording booking script, and the confirmation window.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gui_test_support.h"
#include "import/confirm_window.h"
#include "import/main_window.h"
#include "platform/script.h"
#include "shell/menu_bar.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

using Aufruf = std::vector<std::string>;

// The bookings of tests/data/fenster_umsatz.csv for the account name.
std::vector<Aufruf> BuchungenDerFixture(const std::string& konto) {
  return {
      {"05.03.2008", "06.03.2008", "1250", konto, "Unbekannt", "Bäcker", "Bäckerei Müller", "Brötchen"},
      {"31.12.2009", "02.01.2010", "1.23456", "Unbekannt", konto, "Einkommen", "Arbeitgeber GmbH", "Gehalt Dezember"},
      {"01.02.2010", "01.02.2010", "700", "Unbekannt", konto, "Sonstiges", "Nachbar", "Geld $(zurück) x"},
  };
}

// The main window with the recording booking script as script 168, in a folder of the test's own, where files
// for the test are written too.
class ImportRoadTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ordner_ = fs::temp_directory_path() /
              ("umsatzbote-road-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(ordner_ / "scripts");
    fs::copy_file(fs::path(UMSATZBOTE_TEST_DATA) / "buchung_aufzeichnen.sh", ordner_ / "scripts" / "168");
    fs::permissions(ordner_ / "scripts" / "168", fs::perms::owner_all, fs::perm_options::add);
    RuntimeSetScriptFolders({(ordner_ / "scripts").string()});
  }

  void TearDown() override {
    RuntimeSetScriptFolders({});
    Menü::ReleaseInstance();
    RuntimeTest::TearDown();
    std::error_code ec;
    fs::remove_all(ordner_, ec);
  }

  std::string Fixture() const { return (fs::path(UMSATZBOTE_TEST_DATA) / "fenster_umsatz.csv").string(); }

  // Writes a statement file (Latin-1 bytes as given) into the test's folder and returns its path.
  std::string Datei(const std::string& name, const std::string& inhalt) const {
    const fs::path pfad = ordner_ / name;
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad.string();
  }

  // Every run the booking script recorded so far, its arguments in order.
  std::vector<Aufruf> Aufrufe() const {
    std::vector<Aufruf> aufrufe;
    std::ifstream in(ordner_ / "scripts" / "aufrufe");
    for (std::string zeile; std::getline(in, zeile);) {
      Aufruf args;
      std::stringstream felder(zeile);
      for (std::string feld; std::getline(felder, feld, '\t');) args.push_back(feld);
      if (!zeile.empty() && zeile.back() == '\t') args.emplace_back();
      aufrufe.push_back(args);
    }
    return aufrufe;
  }

  // "Datei auswählen", answered with the path (none: cancelled).
  void Waehlen(Fenster1& w, std::optional<std::string> pfad) {
    modal.fileAnswers.push_back(std::move(pfad));
    Click(w.btn_datei());
    EXPECT_FALSE(RuntimeTakeHandlerException());
  }

  void Tippen(Fenster1& w, const QString& text) {
    auto* feld = qobject_cast<QLineEdit*>(w.ed_Kontoname().Widget());
    feld->clear();
    QTest::keyClicks(feld, text);
  }

  // "An Bank X senden". When the confirmation window comes, notes its text, runs waehrend (while the
  // confirmation waits) and presses its "OK". Returns the text, or none when no confirmation came.
  std::optional<std::string> Senden(Fenster1& w, std::function<void()> waehrend = {}) {
    auto gezeigt = std::make_shared<std::optional<std::string>>();
    const auto ende = PollFromLoop(
        [gezeigt, waehrend] {
          Window* offen = RuntimeGetImplicitWindow(wBestaetigung::kKlassenname);
          if (offen == nullptr || QApplication::activeModalWidget() != offen->Widget()) return false;
          auto& b = RuntimeCheckCast<wBestaetigung>(offen);
          *gezeigt = b.StaticText1().Text();
          if (waehrend) waehrend();
          Click(b.pbOK());
          return true;
        },
        [] {
          ADD_FAILURE() << "no modal confirmation window came";
          // Shown, but not modally: end its wait all the same.
          if (Window* offen = RuntimeGetImplicitWindow(wBestaetigung::kKlassenname)) offen->Close();
          if (QWidget* any = QApplication::activeModalWidget()) any->close();
        },
        10000, 5);
    Click(w.btn_save());
    ende();  // the send is over: no confirmation is watched for any more
    EXPECT_FALSE(RuntimeTakeHandlerException());
    EXPECT_EQ(RuntimeGetImplicitWindow(wBestaetigung::kKlassenname), nullptr) << "closed after the send";
    return *gezeigt;
  }

  fs::path ordner_;
};

TEST_F(ImportRoadTest, ChooseTypeSendConfirmAndSendAgain) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Waehlen(w, Fixture());
  EXPECT_EQ(modal.fileTypeNames, std::vector<std::string>{"special/any"});
  EXPECT_EQ(w.StaticText3().Text(), "fenster_umsatz.csv");
  EXPECT_EQ(w.anz_zeilen, 3);
  Tippen(w, "Giro Konto");

  EXPECT_EQ(Senden(w), "Script ausgeführt");
  const auto buchungen = BuchungenDerFixture("Giro Konto");
  EXPECT_EQ(Aufrufe(), buchungen);
  EXPECT_TRUE(modal.messages.empty());

  // Nothing records that a send took place: the next one hands every row over again.
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  std::vector<Aufruf> zweimal = buchungen;
  zweimal.insert(zweimal.end(), buchungen.begin(), buchungen.end());
  EXPECT_EQ(Aufrufe(), zweimal);
  EXPECT_TRUE(modal.messages.empty());
}

// A click as the window system delivers it, so that a modal window blocks it as it blocks the user's.
void SystemKlick(RectControl& control) {
  QWidget* fenster = control.Widget()->window();
  const QPoint mitte = control.Widget()->mapTo(fenster, control.Widget()->rect().center());
  QTest::mouseClick(fenster->windowHandle(), Qt::LeftButton, Qt::NoModifier, mitte);
}

TEST_F(ImportRoadTest, WhileTheConfirmationWaitsTheMainWindowTakesNoClick) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  Waehlen(w, Fixture());
  modal.fileAnswers.push_back(Fixture());  // for a choice that must not come

  auto fertig = std::make_shared<bool>(false);
  Later(
      [fertig] {  // a click that got through waits in a second ShowModal: end it, so that the test fails, not hangs
        if (*fertig) return;
        if (Window* offen = RuntimeGetImplicitWindow(wBestaetigung::kKlassenname)) offen->Close();
      },
      3000);
  EXPECT_EQ(Senden(w,
                   [&w] {
                     SystemKlick(w.btn_save());
                     SystemKlick(w.btn_datei());
                     ProcessEvents();
                   }),
            "Script ausgeführt");
  *fertig = true;
  EXPECT_EQ(Aufrufe(), BuchungenDerFixture("Giro")) << "one send, not two";
  EXPECT_EQ(modal.fileTypeNames.size(), 1u) << "no second choice";

  // Once it has gone, the same kind of click sends again.
  SystemKlick(w.btn_datei());
  EXPECT_EQ(modal.fileTypeNames.size(), 2u);
}

// While a slow booking script runs, the windows keep painting, but nothing the user does reaches them: a click
// on "An Bank X senden" would start a second send, a key would change the name being handed over.
TEST_F(ImportRoadTest, WhileAScriptRunsTheWindowPaintsAndTakesNoInput) {
  const fs::path skripte = ordner_ / "scripts";
  fs::rename(skripte / "168", skripte / "aufzeichnen");
  std::ofstream(skripte / "168") << "#!/bin/sh\nsleep 1\nexec \"$(dirname \"$0\")/aufzeichnen\" \"$@\"\n";
  fs::permissions(skripte / "168", fs::perms::owner_all, fs::perm_options::add);

  RunFrameworkInitialization([] {});  // installs the background-task hook, as the program's start does
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  Waehlen(w, Datei("auszug.csv", "Betrag;Verwendungszweck\n-1,5;Miete\n"));
  auto* feld = qobject_cast<QLineEdit*>(w.ed_Kontoname().Widget());

  // Paints of the label counted from the moment it changes until the script has recorded its booking.
  struct Maler : QObject {
    std::function<bool()> laeuft;
    int bilder = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint && laeuft()) ++bilder;
      return false;
    }
  } maler;
  bool geaendert = false;
  maler.laeuft = [&] { return geaendert && Aufrufe().empty(); };
  w.StaticText3().Widget()->installEventFilter(&maler);

  bool imLauf = false;
  Later(
      [&] {
        imLauf = Aufrufe().empty();
        geaendert = true;
        w.StaticText3().SetText("während des Laufs");
        QWidget* knopf = w.btn_save().Widget();
        const QPointF mitte = QRectF(knopf->rect()).center();
        const QPointF global = knopf->mapToGlobal(mitte);
        QCoreApplication::postEvent(knopf, new QMouseEvent(QEvent::MouseButtonPress, mitte, global, Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(knopf, new QMouseEvent(QEvent::MouseButtonRelease, mitte, global,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(feld, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        QCoreApplication::postEvent(feld, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
      },
      200);
  auto fertig = std::make_shared<bool>(false);
  Later(
      [fertig] {  // a second send that got through waits in a second confirmation: end it, so the test fails
        if (*fertig) return;
        if (Window* offen = RuntimeGetImplicitWindow(wBestaetigung::kKlassenname)) offen->Close();
      },
      5000);
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  *fertig = true;
  EXPECT_TRUE(imLauf) << "nothing was delivered while the script ran";
  EXPECT_GT(maler.bilder, 0) << "the window did not paint while the script ran";
  EXPECT_EQ(Aufrufe().size(), 1u) << "one send, not two";
  EXPECT_EQ(feld->text().toStdString(), "Giro");
  w.StaticText3().Widget()->removeEventFilter(&maler);
}

TEST_F(ImportRoadTest, TheSendRefusesInOrderAndChangesNothing) {
  Fenster1& w = Fenster1::Fenster1Instance();
  // No name and no file: only the name is asked for.
  EXPECT_EQ(Senden(w), std::nullopt);
  EXPECT_EQ(modal.messages, std::vector<std::string>{"Zuerst Kontonamen eingeben!"});

  // A name of blanks passes; now the file is missing.
  Tippen(w, "   ");
  EXPECT_EQ(Senden(w), std::nullopt);
  EXPECT_EQ(modal.messages, (std::vector<std::string>{"Zuerst Kontonamen eingeben!", "Zuerst Datei auswählen"}));

  // With a file the blanks go to the bookings unchanged.
  const std::string pfad = Datei("auszug.csv", "Betrag;Verwendungszweck\n-1,5;Miete\n");
  Waehlen(w, pfad);
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  ASSERT_EQ(Aufrufe().size(), 1u);
  EXPECT_EQ(Aufrufe()[0].at(3), "   ");
  EXPECT_EQ(Aufrufe()[0].at(2), "150");

  // The file deleted after the choice: refused, nothing handed over, the label keeps its name.
  fs::remove(pfad);
  modal.messages.clear();
  EXPECT_EQ(Senden(w), std::nullopt);
  EXPECT_EQ(modal.messages, std::vector<std::string>{"Zuerst Datei auswählen"});
  EXPECT_EQ(Aufrufe().size(), 1u);
  EXPECT_EQ(w.StaticText3().Text(), "auszug.csv");
  EXPECT_EQ(w.zeilen.size(), 2u);
}

TEST_F(ImportRoadTest, ACancelledChoiceLeavesNoFileUntilOneIsChosenAgain) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  Waehlen(w, Fixture());
  const std::vector<std::string> zeilen = w.zeilen;

  Waehlen(w, std::nullopt);
  EXPECT_FALSE(w.f.has_value());
  EXPECT_EQ(w.StaticText3().Text(), "fenster_umsatz.csv");
  EXPECT_EQ(w.zeilen, zeilen);
  EXPECT_EQ(Senden(w), std::nullopt);
  EXPECT_EQ(modal.messages, std::vector<std::string>{"Zuerst Datei auswählen"});
  EXPECT_TRUE(Aufrufe().empty());

  Waehlen(w, Fixture());
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  EXPECT_EQ(Aufrufe(), BuchungenDerFixture("Giro"));
}

TEST_F(ImportRoadTest, TheSendHandsOverTheLinesReadAtTheChoice) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  const std::string pfad = Datei("auszug.csv", "Betrag;Verwendungszweck\n1;alt\n");
  Waehlen(w, pfad);
  Datei("auszug.csv", "Betrag;Verwendungszweck\n2;neu\n3;neu\n");

  EXPECT_EQ(Senden(w), "Script ausgeführt");
  ASSERT_EQ(Aufrufe().size(), 1u);
  EXPECT_EQ(Aufrufe()[0].at(7), "alt");

  Waehlen(w, pfad);  // choosing again reads the new contents; the old lines go
  EXPECT_EQ(w.zeilen, (std::vector<std::string>{"Betrag;Verwendungszweck", "2;neu", "3;neu"}));
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  ASSERT_EQ(Aufrufe().size(), 3u);
  EXPECT_EQ(Aufrufe()[1].at(7), "neu");
  EXPECT_EQ(Aufrufe()[2].at(2), "300");
}

TEST_F(ImportRoadTest, AHeaderOnlyFileHandsNothingOverAndIsConfirmed) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  Waehlen(w, Datei("kopf.csv", "Datum;Valuta;Betrag\n"));
  EXPECT_EQ(w.anz_zeilen, 0);
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  EXPECT_TRUE(Aufrufe().empty());
  EXPECT_TRUE(modal.messages.empty());
}

TEST_F(ImportRoadTest, AFileThatCouldNotBeReadIsNotSentEvenWhenItExistsLater) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  Waehlen(w, Fixture());
  const std::vector<std::string> zeilen = w.zeilen;

  // Missing at the choice: its full path in the message, the name shown (already while the message is up), the
  // earlier lines kept.
  const std::string fehlt = (ordner_ / "fehlt.csv").string();
  std::string beimMelden;
  modal.onMessage = [&w, &beimMelden](const std::string&) { beimMelden = w.StaticText3().Text(); };
  Waehlen(w, fehlt);
  modal.onMessage = nullptr;
  EXPECT_EQ(modal.messages, std::vector<std::string>{"Datei " + fehlt + " ist nicht vorhanden"});
  EXPECT_EQ(beimMelden, "fehlt.csv");
  EXPECT_EQ(w.StaticText3().Text(), "fehlt.csv");
  EXPECT_EQ(w.f, FolderItem(fehlt));
  EXPECT_EQ(w.zeilen, zeilen);
  EXPECT_EQ(w.anz_zeilen, 3);

  // It appears before the send: the lines held are another file's, so the send still asks for a file.
  Datei("fehlt.csv", "Betrag\n5\n");
  modal.messages.clear();
  EXPECT_EQ(Senden(w), std::nullopt);
  EXPECT_EQ(modal.messages, std::vector<std::string>{"Zuerst Datei auswählen"});

  // A folder exists but cannot be read as a file: the same.
  modal.messages.clear();
  Waehlen(w, ordner_.string());
  ASSERT_EQ(modal.messages.size(), 1u);
  EXPECT_NE(modal.messages[0].find(ordner_.string()), std::string::npos) << modal.messages[0];
  EXPECT_EQ(w.zeilen, zeilen);
  EXPECT_EQ(Senden(w), std::nullopt);
  ASSERT_EQ(modal.messages.size(), 2u);
  EXPECT_EQ(modal.messages[1], "Zuerst Datei auswählen");
  EXPECT_TRUE(Aufrufe().empty());
}

TEST_F(ImportRoadTest, ARefusedBookingStopsTheRunWithItsLineAndCountAndNoConfirmation) {
  Fenster1& w = Fenster1::Fenster1Instance();
  Tippen(w, "Giro");
  Waehlen(w, Datei("auszug.csv", "Betrag;Verwendungszweck\n1;eins\n2;zwei\n3;ABLEHNEN\n4;vier\n"));

  EXPECT_EQ(Senden(w), std::nullopt);
  EXPECT_EQ(Aufrufe().size(), 2u);
  ASSERT_EQ(modal.messages.size(), 1u);
  const std::string skript = (ordner_ / "scripts" / "168").string();
  // What the script wrote to its error output follows, only its last lines: more would make the message box
  // taller than the screen, with its "OK" out of reach.
  std::string grund;
  for (int i = 21; i <= 30; ++i) grund += "\nGrund " + std::to_string(i);
  EXPECT_EQ(modal.messages[0], "Die Buchung aus Zeile 4 konnte nicht übergeben werden: Skript " + skript +
                                   " endete mit Status 3. Davor wurden 2 Buchungen übergeben.\n\n…" + grund);

  // The window stays usable: another file goes through.
  Waehlen(w, Fixture());
  EXPECT_EQ(Senden(w), "Script ausgeführt");
  EXPECT_EQ(Aufrufe().size(), 5u);
}

}  // namespace

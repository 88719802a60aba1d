// Building bookings from statement lines, watched through a hand-over that records what it is given.

#include "import/booking_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "import/statement_reader.h"
#include "platform/script.h"
#include "temp_dir.h"

namespace {

using Zeilen = std::vector<std::string>;
using Buchung = std::vector<std::string>;  // datum, valuta, betrag, von, nach, kategorie, partner, zweck

const std::string kKonto = "Giro Konto ";

// Every hand-over in order, each value read back as the text it must hold.
std::vector<Buchung> Erzeugen(const Zeilen& zeilen, const std::string& konto = kKonto) {
  std::vector<Buchung> uebergeben;
  BuchungenErzeugen(zeilen, static_cast<std::int32_t>(zeilen.size()) - 1, konto,
                    [&](const std::vector<Variant>& werte) {
                      Buchung b;
                      for (const Variant& w : werte) {
                        EXPECT_EQ(VarType(w), kTypeString);
                        b.push_back(VariantToString(w));
                      }
                      uebergeben.push_back(b);
                    });
  return uebergeben;
}

// Today by the system's clock, worked out here without the framework's Date: what a row shows before any date
// was parsed.
std::string Heute() {
  const std::time_t jetzt = std::time(nullptr);
  std::tm lokal{};
  localtime_r(&jetzt, &lokal);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%d", lokal.tm_mday, lokal.tm_mon + 1, lokal.tm_year + 1900);
  return text;
}

TEST(BuchungenErzeugen, AmountSteps) {
  struct Case {
    const char* feld;
    const char* betrag;
    bool ausgehend;
  };
  const Case cases[] = {
      {"-12,5", "1250", true},     {"-12,50", "1250", true},  {"3,45", "345", false},
      {"100", "10000", false},     {"0,5", "050", false},     {"-0,99", "099", true},
      {"1.234,56", "1.23456", false}, {"1,234", "1234", false}, {"12,", "12", false},
      {"1,2,3", "12,3", false},    {"+5", "+500", false},     {"", "00", false},
      {"-", "00", true},           {"-1,5", "150", true},     {"7", "700", false},
      {"ä,5", "ä50", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feld);
    const auto b = Erzeugen({"Betrag;x", std::string(c.feld) + ";x"});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0][2], c.betrag);
    EXPECT_EQ(b[0][3], c.ausgehend ? kKonto : "Unbekannt");
    EXPECT_EQ(b[0][4], c.ausgehend ? "Unbekannt" : kKonto);
  }
}

TEST(BuchungenErzeugen, CategoryFallback) {
  const auto b = Erzeugen({"Kategorie;Unterkategorie",  //
                           "Haus;Miete", "Haus;", ";", " ;", "; "});
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0][5], "Miete");
  EXPECT_EQ(b[1][5], "Haus");
  EXPECT_EQ(b[2][5], "Sonstiges");
  EXPECT_EQ(b[3][5], " ");  // a blank is not empty
  EXPECT_EQ(b[4][5], " ");
}

// Which field of a row lands in the booking, for headers of different shapes. Columns: betrag, partner, zweck.
TEST(BuchungenErzeugen, ColumnMapping) {
  struct Case {
    const char* name;
    Zeilen zeilen;
    Buchung expected;
  };
  const Case cases[] = {
      {"any order, other columns ignored",
       {"Verwendungszweck;Info;Zahlungspflichtiger/-empfänger;Betrag", "Miete;egal;Vermieter;-700"},
       {"70000", "Vermieter", "Miete"}},
      {"a repeated name takes its later position", {"Betrag;Verwendungszweck;Betrag", "1;a;2"}, {"200", "", "a"}},
      {"names match only whole", {" Betrag;Verwendungszweck ;betrag", "1;a;2"}, {"00", "", ""}},
      {"no ; in the header: no fields", {"Betrag", "5"}, {"00", "", ""}},
      {"short row: missing fields empty", {"Betrag;Verwendungszweck;Zahlungspflichtiger/-empfänger", "5;Zweck"},
       {"500", "", "Zweck"}},
      {"short row over several words", {"Betrag;Verwendungszweck;Zahlungspflichtiger/-empfänger", "123456789012345678;x"},
       {"12345678901234567800", "", "x"}},
      {"long row: surplus ignored", {"Betrag;Verwendungszweck", "5;Zweck;mehr;noch mehr"}, {"500", "", "Zweck"}},
      {"fields as cut, blanks kept", {"Betrag;Verwendungszweck", " 5 ; Zweck "}, {" 5 00", "", " Zweck "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto b = Erzeugen(c.zeilen);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ((Buchung{b[0][2], b[0][6], b[0][7]}), c.expected);
  }
}

TEST(BuchungenErzeugen, DatesShareOneHolder) {
  const auto b = Erzeugen({"Datum;Valuta",  //
                           ";kein Datum",      // nothing parsed yet: the holder's start, today
                           "5.3.2008;31.12.09", "31.02.2008;", "2010-01-02;x"});
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ((Buchung{b[0][0], b[0][1]}), (Buchung{Heute(), Heute()}));
  EXPECT_EQ((Buchung{b[1][0], b[1][1]}), (Buchung{"05.03.2008", "31.12.2009"}));
  EXPECT_EQ((Buchung{b[2][0], b[2][1]}), (Buchung{"31.12.2009", "31.12.2009"}));  // failed parses keep it
  EXPECT_EQ((Buchung{b[3][0], b[3][1]}), (Buchung{"02.01.2010", "02.01.2010"}));

  // Every send starts a holder of its own: the last send's dates do not carry over into the next.
  const auto zweiter = Erzeugen({"Datum;Valuta", ";"});
  ASSERT_EQ(zweiter.size(), 1u);
  EXPECT_EQ((Buchung{zweiter[0][0], zweiter[0][1]}), (Buchung{Heute(), Heute()}));
}

TEST(BuchungenErzeugen, OneHandOverPerRowInOrder) {
  EXPECT_TRUE(Erzeugen({}).empty());
  EXPECT_TRUE(Erzeugen({"Datum;Betrag"}).empty());

  const Zeilen zeilen = {"Datum;Betrag;Zahlungspflichtiger/-empfänger",
                         "01.01.2008;-1;A",
                         "",  // a blank row is a booking too
                         "Datum;Betrag;Zahlungspflichtiger/-empfänger",
                         "03.01.2008;3;C"};
  const auto b = Erzeugen(zeilen, "Mein  Konto");
  EXPECT_EQ(b, (std::vector<Buchung>{
                   {"01.01.2008", "01.01.2008", "100", "Mein  Konto", "Unbekannt", "Sonstiges", "A", ""},
                   {"01.01.2008", "01.01.2008", "00", "Unbekannt", "Mein  Konto", "Sonstiges", "", ""},
                   {"01.01.2008", "01.01.2008", "Betrag00", "Unbekannt", "Mein  Konto", "Sonstiges",
                    "Zahlungspflichtiger/-empfänger", ""},
                   {"03.01.2008", "03.01.2008", "300", "Unbekannt", "Mein  Konto", "Sonstiges", "C", ""},
               }));
}

TEST(BuchungenErzeugen, FailedHandOverStopsAtItsRow) {
  const Zeilen zeilen = {"Betrag;x", "1;", "2;", "3;", "4;"};
  int calls = 0;
  try {
    BuchungenErzeugen(zeilen, 4, kKonto, [&](const std::vector<Variant>&) {
      if (++calls == 3) throw ScriptError("Skript 168 endete mit Status 3");
    });
    FAIL() << "no error";
  } catch (const UebergabeFehler& e) {
    EXPECT_EQ(e.zeile, 4);  // header line 1, rows on lines 2, 3, 4
    EXPECT_EQ(e.uebergeben, 2);
    EXPECT_EQ(e.grund, "Skript 168 endete mit Status 3");
  }
  EXPECT_EQ(calls, 3);
}

// Quotes go line by line before the cut, so a ";" inside a quoted field still ends the field there, and the
// fields after it move one column on.
TEST(BuchungenErzeugen, SemicolonInQuotesStillCuts) {
  TempDir dir;
  const std::string path = dir.Write("auszug.csv",
                                     "\"Verwendungszweck\";\"Zahlungspflichtiger/-empf\xE4nger\";\"Betrag\"\r\n"
                                     "\"Miete; M\xE4rz\";\"Vermieter\";\"-700\"\r\n");
  Zeilen zeilen;
  std::int32_t anz_zeilen = 0;
  ASSERT_EQ(StatementLesen(FolderItem(path), zeilen, anz_zeilen), std::nullopt);
  const auto b = Erzeugen(zeilen);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ((Buchung{b[0][7], b[0][6], b[0][2], b[0][3]}), (Buchung{"Miete", " März", "Vermieter00", "Unbekannt"}));
}

// A real statement: Latin-1, CR LF, quoted fields with quotes inside, umlauts in the column names.
TEST(BuchungenErzeugen, StatementFileEndToEnd) {
  Zeilen zeilen;
  std::int32_t anz_zeilen = 0;
  ASSERT_EQ(StatementLesen(FolderItem(UMSATZBOTE_TEST_DATA "/kontoauszug.csv"), zeilen, anz_zeilen), std::nullopt);
  ASSERT_EQ(anz_zeilen, 4);
  EXPECT_EQ(Erzeugen(zeilen), (std::vector<Buchung>{
                                  {"05.03.2008", "06.03.2008", "350", kKonto, "Unbekannt", "Lebensmittel",
                                   "Bäckerei Müller", "Brötchen, Kaffee"},
                                  {"31.12.2009", "02.01.2010", "2.34567", "Unbekannt", kKonto, "Gehalt",
                                   "Arbeitgeber GmbH", "Gehalt Dezember"},
                                  {"02.01.2010", "02.01.2010", "00", "Unbekannt", kKonto, "Sonstiges", "", ""},
                                  {"01.02.2010", "03.02.2010", "5000", "Unbekannt", kKonto, "Sonstiges",
                                   "Straße Süd e.V.", "Spende"},
                              }));
}

}  // namespace

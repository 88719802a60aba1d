#include "import/booking_builder.h"

#include <string_view>

#include "platform/background_task.h"
#include "platform/date.h"
#include "platform/script.h"
#include "platform/text.h"

namespace {

// The field positions (from 1) of the columns a booking is made of; 0 for a column the header lacks, which
// reads as the always empty field 0.
struct Spalten {
  std::int32_t datum = 0;
  std::int32_t valuta = 0;
  std::int32_t betrag = 0;
  std::int32_t unterkategorie = 0;
  std::int32_t kategorie = 0;
  std::int32_t zahlungspartner = 0;
  std::int32_t zweck = 0;
};

// Cuts a line into felder[1..n] in one pass: the pieces between its ";", missing ones empty, those beyond n
// ignored. felder[0] stays empty. The pieces point into the line.
void Schneiden(std::string_view zeile, std::vector<std::string_view>& felder) {
  const std::size_t n = felder.size() - 1;
  std::size_t i = 1;
  std::size_t von = 0;
  bool zu_ende = false;
  for (; i <= n; ++i) {
    if (zu_ende) {
      felder[i] = {};
    } else {
      const std::size_t bei = zeile.find(';', von);
      zu_ende = bei == std::string_view::npos;
      felder[i] = zeile.substr(von, zu_ende ? std::string_view::npos : bei - von);
      von = bei + 1;
    }
    RuntimeBackgroundTask();
  }
}

Spalten SpaltenFinden(const std::vector<std::string_view>& felder) {
  Spalten s;
  const auto n = static_cast<std::int32_t>(felder.size()) - 1;
  // Every name is tested on its own, so that a name standing twice takes its later position.
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::string_view name = felder[i];
    if (name == "Datum") s.datum = i;
    if (name == "Valuta") s.valuta = i;
    if (name == "Betrag") s.betrag = i;
    if (name == "Unterkategorie") s.unterkategorie = i;
    if (name == "Kategorie") s.kategorie = i;
    if (name == "Zahlungspflichtiger/-empfänger") s.zahlungspartner = i;
    if (name == "Verwendungszweck") s.zweck = i;
    RuntimeBackgroundTask();
  }
  return s;
}

// Parses the text into the run's one date holder and writes what the holder then holds, as 05.03.2008. A text
// that is no date leaves the holder as the previous date left it.
std::string Datumstext(std::string_view feld, Date& halter) {
  ParseDate(std::string(feld), halter);
  return Format(halter.Day(), "00") + "." + Format(halter.Month(), "00") + "." + Str(halter.Year());
}

struct Betrag {
  std::string betrag;
  bool ausgehend;
};

// The amount in hundredths by text steps alone, never through a number, so that whatever the field holds
// (a thousands dot, a plus sign) comes through where it stands.
Betrag BetragAusFeld(std::string_view feld) {
  std::string s(feld);
  if (InStr(s, ",") == 0) s += "00";
  if (InStr(s, ",") == Len(s) - 1) s += "0";
  s = Replace(std::move(s), ",", "");
  if (Left(s, 1) == "-") return {Right(s, Len(s) - 1), true};
  return {std::move(s), false};
}

}  // namespace

UebergabeFehler::UebergabeFehler(std::int32_t zeile_, std::int32_t uebergeben_, std::string grund_)
    : std::runtime_error("Zeile " + std::to_string(zeile_) + ": " + grund_ + " (" + std::to_string(uebergeben_) +
                         " Buchungen übergeben)"),
      zeile(zeile_),
      uebergeben(uebergeben_),
      grund(std::move(grund_)) {}

void BuchungenErzeugen(const std::vector<std::string>& zeilen, std::int32_t anz_zeilen,
                       const std::string& kontoname, const Uebergabe& uebergabe) {
  if (zeilen.empty()) return;
  static const std::string kUnbekannt = "Unbekannt";

  Date halter;
  const std::string& kopf = zeilen[0];
  const std::int32_t n = InStr(kopf, ";") > 0 ? CountFields(kopf, ";") : 0;
  std::vector<std::string_view> felder(static_cast<std::size_t>(n) + 1);
  Schneiden(kopf, felder);
  const Spalten spalten = SpaltenFinden(felder);

  for (std::int32_t r = 1; r <= anz_zeilen; ++r) {
    Schneiden(zeilen.at(static_cast<std::size_t>(r)), felder);

    const std::string_view unterkategorie = felder[spalten.unterkategorie];
    const std::string_view kategorie = !unterkategorie.empty()       ? unterkategorie
                                       : !felder[spalten.kategorie].empty() ? felder[spalten.kategorie]
                                                                            : std::string_view("Sonstiges");
    std::string datum = Datumstext(felder[spalten.datum], halter);
    std::string valuta = Datumstext(felder[spalten.valuta], halter);
    Betrag betrag = BetragAusFeld(felder[spalten.betrag]);

    std::vector<Variant> buchung;
    buchung.reserve(8);
    buchung.push_back(StringToVariant(std::move(datum)));
    buchung.push_back(StringToVariant(std::move(valuta)));
    buchung.push_back(StringToVariant(std::move(betrag.betrag)));
    buchung.push_back(StringToVariant(betrag.ausgehend ? kontoname : kUnbekannt));
    buchung.push_back(StringToVariant(betrag.ausgehend ? kUnbekannt : kontoname));
    buchung.push_back(StringToVariant(std::string(kategorie)));
    buchung.push_back(StringToVariant(std::string(felder[spalten.zahlungspartner])));
    buchung.push_back(StringToVariant(std::string(felder[spalten.zweck])));
    try {
      uebergabe(buchung);
    } catch (const ScriptError& e) {
      throw UebergabeFehler(r + 1, r - 1, e.what());
    }
    RuntimeBackgroundTask();
  }
}

#include "import/booking_builder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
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

// Bytes of w that are ';', each marked by its high bit (exact: no carry crosses a byte).
std::uint64_t Semikolons(std::uint64_t w) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const std::uint64_t x = w ^ 0x3B3B3B3B3B3B3B3Bu;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Cuts a line into felder[1..n] in one pass: the pieces between its ";", those beyond n ignored; returns how
// many it cut (at most n). The slots after those keep whatever they held: a line with fewer fields is not made
// to pay for the slots it lacks, so a caller reads a slot past the returned count as empty. felder[0] stays
// empty. The pieces point into the line. The ";" are found eight bytes at a time, which matters at a million
// rows.
std::size_t Schneiden(std::string_view zeile, std::vector<std::string_view>& felder) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  const std::size_t n = felder.size() - 1;
  const char* const p = zeile.data();
  const std::size_t size = zeile.size();
  std::size_t i = 1;
  std::size_t anfang = 0;
  auto feld_bis = [&](std::size_t ende) {
    felder[i++] = std::string_view(p + anfang, ende - anfang);
    anfang = ende + 1;
  };
  std::size_t at = 0;
  for (; at + 8 <= size && i <= n; at += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + at, 8);
    for (std::uint64_t m = Semikolons(w); m != 0 && i <= n; m &= m - 1) {
      feld_bis(at + static_cast<std::size_t>(std::countr_zero(m) / 8));
    }
  }
  for (; at < size && i <= n; ++at) {
    if (p[at] == ';') feld_bis(at);
  }
  if (i <= n) feld_bis(size);             // the last field runs to the line's end
  RuntimeBackgroundTask();                // once per cut line: the cut is one pass
  return i - 1;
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

// Parses the text into the run's one date holder and writes what the holder then holds into text, as
// 05.03.2008: day and month with two digits, the year in full with no leading zeros (written here by hand,
// since this runs twice for every row). A text that is no date leaves the holder as the previous
// date left it.
void Datumstext(std::string_view feld, Date& halter, std::string& text) {
  ParseDate(std::string(feld), halter);
  char puffer[24] = {
      static_cast<char>('0' + halter.Day() / 10),   static_cast<char>('0' + halter.Day() % 10),   '.',
      static_cast<char>('0' + halter.Month() / 10), static_cast<char>('0' + halter.Month() % 10), '.'};
  const char* const ende = std::to_chars(puffer + 6, puffer + sizeof puffer, halter.Year()).ptr;
  text.assign(puffer, static_cast<std::size_t>(ende - puffer));
}

// The amount in hundredths by text steps alone, never through a number, so that whatever the field holds
// (a thousands dot, a plus sign) comes through where it stands: with no "," append "00"; when the first ","
// is the second-to-last character append "0"; remove the first ","; a leading "-" goes, and the amount is
// outgoing. Written into betrag, whose memory serves every row; returns whether the amount is outgoing.
bool BetragAusFeld(std::string_view feld, std::string& betrag) {
  betrag = feld;
  const std::size_t komma = betrag.find(',');
  if (komma == std::string::npos) {
    betrag += "00";  // still no ",": nothing more to do before the sign
  } else {
    if (Len(std::string_view(betrag).substr(komma + 1)) == 1) betrag += '0';
    betrag.erase(komma, 1);
  }
  if (betrag.empty() || betrag.front() != '-') return false;
  betrag.erase(0, 1);
  return true;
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
  // A row needs slots only up to the last column a booking takes, however many more the header names.
  const std::int32_t letzte = std::max({spalten.datum, spalten.valuta, spalten.betrag, spalten.unterkategorie,
                                        spalten.kategorie, spalten.zahlungspartner, spalten.zweck});
  felder.resize(static_cast<std::size_t>(letzte) + 1);
  felder.shrink_to_fit();

  // One list of eight texts serves every row: its texts are overwritten, which keeps their memory, so that a
  // row costs next to no allocation. Each hand-over still sees the whole booking of its own row.
  std::vector<Variant> buchung(8, StringToVariant(""));
  auto wert = [&buchung](std::size_t i) -> std::string& { return std::get<std::string>(buchung[i]); };

  for (std::int32_t r = 1; r <= anz_zeilen; ++r) {
    const std::size_t geschnitten = Schneiden(zeilen.at(static_cast<std::size_t>(r)), felder);
    auto feld = [&](std::int32_t spalte) {
      return static_cast<std::size_t>(spalte) <= geschnitten ? felder[static_cast<std::size_t>(spalte)]
                                                              : std::string_view();
    };

    Datumstext(feld(spalten.datum), halter, wert(0));
    Datumstext(feld(spalten.valuta), halter, wert(1));
    const bool ausgehend = BetragAusFeld(feld(spalten.betrag), wert(2));
    wert(3) = ausgehend ? kontoname : kUnbekannt;
    wert(4) = ausgehend ? kUnbekannt : kontoname;
    const std::string_view unterkategorie = feld(spalten.unterkategorie);
    const std::string_view kategorie = feld(spalten.kategorie);
    wert(5) = !unterkategorie.empty() ? unterkategorie : !kategorie.empty() ? kategorie : "Sonstiges";
    wert(6) = feld(spalten.zahlungspartner);
    wert(7) = feld(spalten.zweck);
    try {
      uebergabe(buchung);
    } catch (const ScriptError& e) {
      throw UebergabeFehler(r + 1, r - 1, e.what());
    }
    RuntimeBackgroundTask();
  }
}

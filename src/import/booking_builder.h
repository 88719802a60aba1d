#pragma once
// Building the bookings from the lines of a statement, and handing each one over.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/variant.h"

// Takes one booking: eight texts in the order datum, valuta, betrag, von_konto, nach_konto, kategorie,
// zahlungspartner, zweck.
using Uebergabe = std::function<void(const std::vector<Variant>&)>;

// A hand-over failed (the booking script did not take the booking). The rows before it stay handed over.
class UebergabeFehler : public std::runtime_error {
 public:
  UebergabeFehler(std::int32_t zeile_, std::int32_t uebergeben_, std::string grund_);

  std::int32_t zeile;       // the line of the file that held the row, counted from 1 (the header is line 1)
  std::int32_t uebergeben;  // bookings handed over before it
  std::string grund;        // why, as the script run reported it
};

// Builds one booking per data row, zeilen[1] to zeilen[anz_zeilen] (blank rows too), and hands each to
// uebergabe before it takes the next row. zeilen[0] is the header that names the columns. With no header line
// (zeilen empty) nothing is handed over. A ScriptError from a hand-over ends the run with UebergabeFehler;
// any other exception passes unchanged.
void BuchungenErzeugen(const std::vector<std::string>& zeilen, std::int32_t anz_zeilen,
                       const std::string& kontoname, const Uebergabe& uebergabe);

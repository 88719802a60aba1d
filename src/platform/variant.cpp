/*
 * Converts script values: VarType gives the type code of the alternative held, VariantToInt32
 * rounds numbers and reads texts as integers, then saturates them to the 32-bit range through
 * Clamp, and VariantToString and StringToVariant convert between a value and its text.
 */
#include "platform/variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text.h"

namespace {

// NaN becomes 0 and values beyond the range saturate, e.g. 3e9 gives 2147483647; values in range
// are truncated, but callers round first.
std::int32_t Clamp(double d) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(d)) return 0;
  if (d <= lo) return lo;
  if (d >= hi) return hi;
  return static_cast<std::int32_t>(d);
}

}  // namespace

std::int32_t VarType(const Variant& value) {
  switch (value.index()) {
    case 0:
      return kTypeInt32;
    case 1:
      return kTypeDouble;
    default:
      return kTypeString;
  }
}

std::int32_t VariantToInt32(const Variant& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (const auto* d = std::get_if<double>(&value)) return Clamp(std::round(*d));
  const std::string& s = std::get<std::string>(value);
  const char* begin = s.data();
  // from_chars rejects a leading '+', so it is skipped. Parsing stops at the first non-digit:
  // "+42abc" gives 42. "abc", " 7" and out-of-range digit strings leave n at 0.
  if (!s.empty() && s.front() == '+') ++begin;
  long long n = 0;
  std::from_chars(begin, s.data() + s.size(), n);
  return Clamp(static_cast<double>(n));
}

std::string VariantToString(const Variant& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return Str(*i);
  if (const auto* d = std::get_if<double>(&value)) return Str(*d);
  return std::get<std::string>(value);
}

Variant StringToVariant(std::string text) { return Variant(std::move(text)); }

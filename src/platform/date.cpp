/*
 * Builds today's date and parses date texts into a Date. ParseDate trims blanks and reads up to
 * four leading digits. The separator after them and the number of digits choose between the dotted
 * day-first form and the dashed year-first form. The date is then checked against the month's
 * length, with the Gregorian leap rule, before any field is written, so a rejected text leaves the
 * holder as it was.
 */
#include "platform/date.h"

#include <ctime>

namespace {

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeapYear(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int32_t DaysInMonth(std::int32_t y, std::int32_t m) {
  static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12 to index the table; ParseDate tests the month range before calling.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads at most max digits at p; their value and how many there were (0 when no digit stands there).
int Digits(const char*& p, const char* end, int max, std::int32_t& value) {
  int n = 0;
  value = 0;
  while (p != end && n < max && *p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    ++n;
  }
  return n;
}

}  // namespace

// localtime_r gives the date in the local time zone, so around midnight it can differ from the UTC
// date.
Date::Date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year_ = local.tm_year + 1900;
  month_ = local.tm_mon + 1;
  day_ = local.tm_mday;
}

bool ParseDate(const std::string& text, Date& date) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && IsBlank(*p)) ++p;
  while (end != p && IsBlank(end[-1])) --end;

  std::int32_t a, b, c;
  std::int32_t y, m, d;
  const int la = Digits(p, end, 4, a);
  // Digits alone, such as "20080305", end here with false, since no separator follows.
  if (la == 0 || p == end) return false;
  // At most two leading digits before a dot: "5.3.08" reads day 5, month 3 and a two-digit year
  // 08.
  if (*p == '.' && la <= 2) {  // D.M.YYYY or D.M.YY
    ++p;
    if (Digits(p, end, 2, b) == 0 || p == end || *p++ != '.') return false;
    const int lc = Digits(p, end, 4, c);
    if (p != end || (lc != 2 && lc != 4)) return false;
    d = a;
    m = b;
    // The pivot is 69: "3.12.75" gives 1975, while "3.12.68" gives 2068.
    y = lc == 4 ? c : c >= 69 ? 1900 + c : 2000 + c;
  } else if (*p == '-' && la == 4) {  // YYYY-MM-DD
    ++p;
    if (Digits(p, end, 2, b) != 2 || p == end || *p++ != '-') return false;
    if (Digits(p, end, 2, c) != 2 || p != end) return false;
    y = a;
    m = b;
    d = c;
  } else {
    return false;
  }
  // The month range is tested before DaysInMonth, which indexes its table by month.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;

  date.year_ = y;
  date.month_ = m;
  date.day_ = d;
  return true;
}

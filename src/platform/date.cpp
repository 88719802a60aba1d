#include "platform/date.h"

#include <ctime>
#include <string_view>

namespace {

bool IsLeapYear(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int32_t DaysInMonth(std::int32_t y, std::int32_t m) {
  static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Reads a run of digits at s[at...]: its value and length (0 when no digit stands there).
std::size_t Digits(std::string_view s, std::size_t at, std::int32_t& value) {
  std::size_t n = 0;
  value = 0;
  while (at + n < s.size() && n < 5 && s[at + n] >= '0' && s[at + n] <= '9') {
    value = value * 10 + (s[at + n] - '0');
    ++n;
  }
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits "A<sep>B<sep>C" into three digit runs and their lengths; false for any other shape.
bool ThreeNumbers(std::string_view s, char sep, std::int32_t v[3], std::size_t len[3]) {
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at >= s.size() || s[at] != sep) return false;
      ++at;
    }
    len[i] = Digits(s, at, v[i]);
    if (len[i] == 0) return false;
    at += len[i];
  }
  return at == s.size();
}

}  // namespace

Date::Date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year_ = local.tm_year + 1900;
  month_ = local.tm_mon + 1;
  day_ = local.tm_mday;
  hour_ = local.tm_hour;
  minute_ = local.tm_min;
  second_ = local.tm_sec;
}

bool ParseDate(const std::string& text, Date& date) {
  std::string_view s(text);
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);

  std::int32_t v[3];
  std::size_t len[3];
  std::int32_t y, m, d;
  if (ThreeNumbers(s, '.', v, len) && len[0] <= 2 && len[1] <= 2 && (len[2] == 2 || len[2] == 4)) {
    d = v[0];
    m = v[1];
    y = len[2] == 4 ? v[2] : v[2] >= 69 ? 1900 + v[2] : 2000 + v[2];
  } else if (ThreeNumbers(s, '-', v, len) && len[0] == 4 && len[1] == 2 && len[2] == 2) {
    y = v[0];
    m = v[1];
    d = v[2];
  } else {
    return false;
  }
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;

  date.year_ = y;
  date.month_ = m;
  date.day_ = d;
  date.hour_ = date.minute_ = date.second_ = 0;
  return true;
}

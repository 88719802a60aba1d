#pragma once
// Date holders and the parsing of date texts.

#include <cstdint>
#include <string>

class Date {
 public:
  Date();  // today, by the local clock (of the current date and time only the date is kept)

  std::int32_t Day() const { return day_; }      // 1 to 31
  std::int32_t Month() const { return month_; }  // 1 to 12
  std::int32_t Year() const { return year_; }    // in full

 private:
  friend bool ParseDate(const std::string& text, Date& date);
  std::int32_t year_, month_, day_;
};

// Sets the holder to the date the text names and returns true. Accepted, with blanks around ignored: D.M.YYYY
// and D.M.YY (day and month of one or two digits; a two-digit year 69-99 is 19YY, 00-68 is 20YY) and
// YYYY-MM-DD. An impossible date (31.02.2008) or any other text gives false and leaves the holder as it was.
bool ParseDate(const std::string& text, Date& date);

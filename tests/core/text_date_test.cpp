// Text helpers count characters, not bytes; date texts parse as the statement writes them.

#include <gtest/gtest.h>

#include "platform/date.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace {

// The text "-ä,5€" has five characters but more bytes, because ä and € take several bytes each in
// UTF-8. Positions count from 1 and 0 means not found, so the comma is at 3 and € at 5. In
// "ä;ä;ä", starting at 4 skips the ä at 3 and finds the one at 5.
TEST(Text, CountsCharactersNotBytes) {
  const std::string s = "-ä,5€";
  EXPECT_EQ(Len(s), 5);
  EXPECT_EQ(InStr(s, ","), 3);
  EXPECT_EQ(InStr(s, "€"), 5);
  EXPECT_EQ(InStr(4, "ä;ä;ä", "ä"), 5);
  EXPECT_EQ(InStr(s, "x"), 0);
  EXPECT_EQ(Chr(228), "ä");
}

TEST(Text, ReplaceAndFields) {
  EXPECT_EQ(ReplaceAll("\"a\";\"b\"", "\"", ""), "a;b");
  EXPECT_EQ(ReplaceAll("a;b", ";", "<>"), "a<>b");
  EXPECT_EQ(RTrim(" a \t\r\n"), " a");
  EXPECT_EQ(CountFields(";a;;", ";"), 4);
  EXPECT_EQ(Str(2008), "2008");
  EXPECT_EQ(VariantToString(Variant(1.5)), "1.5");
  EXPECT_EQ(VariantToInt32(Variant(std::string("42"))), 42);
}

TEST(ParseDate, AcceptedAndRefusedTexts) {
  struct Case {
    const char* text;
    // A day of 0 marks a text that must be refused; month and year are then unused.
    int day, month, year;  // 0: refused
  };
  // Two-digit years split between 69 → 1969 and 68 → 2068. Blanks around the text are accepted,
  // and so is the dashed form with a two-digit month. Leap days follow the century rule: 2000 has
  // one, 1900 does not.
  const Case cases[] = {
      {"05.03.2008", 5, 3, 2008}, {"5.3.2008", 5, 3, 2008},    {" 31.12.2009\t", 31, 12, 2009},
      {"1.2.69", 1, 2, 1969},     {"1.2.68", 1, 2, 2068},      {"29.02.2008", 29, 2, 2008},
      {"2010-01-02", 2, 1, 2010}, {"31.02.2008", 0, 0, 0},     {"29.02.2009", 0, 0, 0},
      {"1.13.2008", 0, 0, 0},     {"0.1.2008", 0, 0, 0},       {"05.03.208", 0, 0, 0},
      {"05.03.2008x", 0, 0, 0},   {"005.03.2008", 0, 0, 0},    {"2010-1-02", 0, 0, 0},
      {"", 0, 0, 0},              {"Datum", 0, 0, 0},          {"29.02.2000", 29, 2, 2000},
      {"29.02.1900", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Date d;
    // Preloading a known date lets a refused text be checked for leaving the holder untouched.
    ParseDate("24.12.1999", d);
    // The return value must be true exactly for the cases with a day.
    EXPECT_EQ(ParseDate(c.text, d), c.day != 0);
    if (c.day == 0) {  // a refused text leaves the holder as it was
      EXPECT_EQ((std::vector{d.Day(), d.Month(), d.Year()}), (std::vector{24, 12, 1999}));
    } else {
      EXPECT_EQ((std::vector{d.Day(), d.Month(), d.Year()}), (std::vector{c.day, c.month, c.year}));
    }
  }
}

}  // namespace

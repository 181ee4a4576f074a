// Day numbers shown as dates by the sysop's tool: the calendar date nearest
// to today whose day number it is.
#include <gtest/gtest.h>

#include "dates.h"
#include "startup/startup.h"

namespace {

LocalTime date(int year, int month, int day, int day_of_year) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.day_of_year = day_of_year;
  return t;
}

TEST(SysopDates, DayNumbersBecomeTheNearestDates) {
  const LocalTime today = date(2026, 3, 14, 72);
  const std::uint16_t n = day_number(2026, 72);
  struct Case {
    int offset;  // from today's day number
    const char* date;
    int days;
  } cases[] = {
      {0, "2026-03-14", 0},      {-1, "2026-03-13", -1},    {1, "2026-03-15", 1},
      {-72, "2026-01-01", -72},  {-73, "2025-12-31", -73},  {-8, "2026-03-06", -8},
      {365, "2027-03-14", 365},
      // 2024 is a leap year: its 31 December shares the number of 1 January
      // 2025 (the later is shown), so the calendar is a day further back
      // from there on.
      {-437, "2025-01-01", -437}, {-438, "2024-12-30", -439}, {-439, "2024-12-29", -440},
  };
  for (const Case& c : cases) {
    CalendarDay d = date_of_day(static_cast<std::uint16_t>(n + c.offset), today);
    EXPECT_EQ(iso_date(d.date), c.date) << c.offset;
    EXPECT_EQ(d.days_from_today, c.days) << c.offset;
    EXPECT_EQ(day_number(d.date.year, d.date.day_of_year), static_cast<std::uint16_t>(n + c.offset)) << c.offset;
  }
}

TEST(SysopDates, RelativeDaysInWords) {
  struct Case {
    int days;
    const char* text;
  } cases[] = {{0, "today"}, {-1, "yesterday"}, {-2, "2 days ago"}, {1, "tomorrow"}, {8, "in 8 days"}};
  for (const Case& c : cases) EXPECT_EQ(days_from_today_text(c.days), c.text);
  EXPECT_EQ(days_text(1), "1 day");
  EXPECT_EQ(days_text(7), "7 days");
}

}  // namespace

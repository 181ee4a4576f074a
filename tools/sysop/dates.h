// Day numbers as calendar dates, for the sysop. The door counts days as
// (year - 1900) * 365 + day of the year + 1, modulo 65536, leap years not
// counted; a day number is shown as the calendar date nearest to today that
// has that number (31 December of a leap year and the 1 January after it
// share one: the later is shown).
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

struct CalendarDay {
  LocalTime date;           // year, month, day and day of the year
  int days_from_today = 0;  // calendar days: negative in the past
};

// The calendar date of day number `day`, nearest to `today` (whose day
// number is the door's day number of that date).
CalendarDay date_of_day(std::uint16_t day, const LocalTime& today);
// 2026-03-14
std::string iso_date(const LocalTime& date);
// "today", "yesterday", "3 days ago", "tomorrow", "in 3 days".
std::string days_from_today_text(int days);
// "1 day", "3 days".
std::string days_text(int days);

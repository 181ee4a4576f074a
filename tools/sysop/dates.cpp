#include "dates.h"

#include "startup/startup.h"
#include "store/hall_of_fame.h"

namespace {

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
long serial_of(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long year_of_era = year - era * 400;
  const long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

LocalTime date_of_serial(long serial) {
  serial += 719468;
  const long era = (serial >= 0 ? serial : serial - 146096) / 146097;
  const long day_of_era = serial - era * 146097;
  const long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long mp = (5 * day_of_year + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
  static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  t.day_of_year = kBefore[t.month - 1] + t.day - 1 + (t.month > 2 && leap(t.year) ? 1 : 0);
  t.weekday = static_cast<int>(((serial - 719468) % 7 + 11) % 7);  // 1 January 1970 was a Thursday
  return t;
}

std::uint16_t day_number_of(long serial) {
  const LocalTime t = date_of_serial(serial);
  return day_number(t.year, t.day_of_year);
}

// The signed distance from b to a on the 16-bit circle of day numbers.
int distance(std::uint16_t a, std::uint16_t b) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b)); }

}  // namespace

CalendarDay date_of_day(std::uint16_t day, const LocalTime& today) {
  const long today_serial = serial_of(today.year, today.month, today.day);
  // Calendar days and day numbers go on together but for the one day a
  // leap year adds, so a step by the remaining distance soon arrives.
  long serial = today_serial;
  for (int step = 0; step < 64; ++step) {
    const int left = distance(day, day_number_of(serial));
    if (left == 0) break;
    serial += left;
  }
  // Of two dates with the number, the later one.
  if (day_number_of(serial + 1) == day) ++serial;
  return {date_of_serial(serial), static_cast<int>(serial - today_serial)};
}

// The same form as the hall of fame's dates.
std::string iso_date(const LocalTime& date) { return fame_date(date); }

std::string days_from_today_text(int days) {
  if (days == 0) return "today";
  if (days == -1) return "yesterday";
  if (days == 1) return "tomorrow";
  if (days < 0) return std::to_string(-days) + " days ago";
  return "in " + std::to_string(days) + " days";
}

std::string days_text(int days) { return std::to_string(days) + (days == 1 || days == -1 ? " day" : " days"); }

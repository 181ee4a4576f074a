/*
 * Maps real time onto the door's calendar with integer arithmetic alone, so equal inputs give the
 * same moment in any process.
 */
#include "soak/soak_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// 2 March 2026, 00:00 UTC: the door's first soak day.
constexpr std::int64_t kFirstDay = 1772409600;

}  // namespace

std::int64_t real_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

SoakMoment soak_moment(std::int64_t now_ms, std::int64_t t0_ms, std::int64_t day_ms) {
  SoakMoment m;
  // A time before the start counts as the start, so days is never negative.
  const std::int64_t since = now_ms > t0_ms ? now_ms - t0_ms : 0;
  m.days = static_cast<int>(since / day_ms);
  // Multiplying before dividing keeps the seconds: with day_ms 8000, 2000 ms into a day gives 2000
  // * 86400 / 8000 = 21600, or 06:00:00.
  const std::int64_t of_day = (since % day_ms) * 86400 / day_ms;
  const std::time_t at = static_cast<std::time_t>(kFirstDay + std::int64_t{m.days} * 86400 + of_day);
  std::tm t{};
  gmtime_r(&at, &t);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  m.clock = text;
  m.date = m.clock.substr(0, 10);
  m.year = t.tm_year + 1900;
  m.month = t.tm_mon + 1;
  m.day = t.tm_mday;
  m.day_of_year = t.tm_yday;
  return m;
}

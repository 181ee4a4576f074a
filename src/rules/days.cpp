/*
 * Idle and absence tests rest on one signed 16-bit difference, so their limits hold across the
 * wrap.
 */
#include "rules/days.h"

int days_back(std::uint16_t day, std::uint16_t today) {
  // Day 65535 seen from today 2 wraps to 3; day 5 seen from today 3 gives -2.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(today - day));
}

bool may_move(std::uint16_t played_day, std::uint16_t today) { return played_day != today; }

bool is_stale(std::uint16_t last_activity, std::uint16_t today) {
  const int back = days_back(last_activity, today);
  return back > 7 && back <= kMaxPurgeDays;
}

bool beyond_purge(std::uint16_t last_activity, std::uint16_t today) {
  return days_back(last_activity, today) > kMaxPurgeDays;
}

bool absent(std::uint16_t played_day, std::uint16_t today) { return days_back(played_day, today) > 3; }

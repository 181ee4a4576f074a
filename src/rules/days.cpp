#include "rules/days.h"

// Day numbers are unsigned 16-bit values and are compared as such; the
// limits are taken modulo 65536.
bool may_move(std::uint16_t played_day, std::uint16_t today) { return played_day < today; }

bool is_stale(std::uint16_t last_activity, std::uint16_t today) {
  return last_activity < static_cast<std::uint16_t>(today - 7);
}

bool absent(std::uint16_t played_day, std::uint16_t today) {
  return played_day < static_cast<std::uint16_t>(today - 3);
}

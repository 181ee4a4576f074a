// Day numbers and the rules that compare them: who may move today, which
// games are idle, which players count as gone.
//
// Day numbers are 16-bit and wrap (on 20 July 2079), so they are compared
// by how many days lie between them, counted modulo 65,536 within a window:
// a day up to 32,767 days back is in the past, any other is ahead of today
// (a clock that was set ahead and then back).
#pragma once

#include <cstdint>

// Days from `day` back to `today`: 0 for today, 1 for yesterday; negative
// for a day ahead of today.
int days_back(std::uint16_t day, std::uint16_t today);

// A player may move in a game unless the slot's latest move was today. A
// latest move dated ahead of today (the clock was set back) does not keep
// the player from moving.
bool may_move(std::uint16_t played_day, std::uint16_t today);
// The start-up clean-up deletes a game idle for more than 7 days.
bool is_stale(std::uint16_t last_activity, std::uint16_t today);
// A game last active more than a year back: a clock set years ahead would
// otherwise make every game stale at once, so such a game is left alone
// (and the sysop told) instead of deleted.
inline constexpr int kMaxPurgeDays = 366;
bool beyond_purge(std::uint16_t last_activity, std::uint16_t today);
// A player who has not moved for more than 3 days counts as out once the bag
// is empty.
bool absent(std::uint16_t played_day, std::uint16_t today);

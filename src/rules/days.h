// Day numbers and the rules that compare them: who may move today, which
// games are idle, which players count as gone.
#pragma once

#include <cstdint>

// A player may move in a game while the slot's latest move lies before today.
bool may_move(std::uint16_t played_day, std::uint16_t today);
// The start-up clean-up deletes a game idle for more than 7 days.
bool is_stale(std::uint16_t last_activity, std::uint16_t today);
// A player who has not moved for more than 3 days counts as out once the bag
// is empty.
bool absent(std::uint16_t played_day, std::uint16_t today);

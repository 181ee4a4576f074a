// What the hall of fame records of a completed game: the final scores and
// the winners, as the results screen reckons them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/game_rules.h"
#include "store/hall_of_fame.h"

struct LocalTime;

// The slots of the players who won: the one the results screen names (the
// highest grand score, or in a tie on it the net score's single leader), or,
// when the net scores tie as well, every player on the highest net score.
// None for a game without players.
std::vector<int> winning_slots(const FinalStanding& standing);

// The winners' names for a line of the sysop's log: "ALICE won", "ALICE
// and BOB tied", or "no winner".
std::string winners_text(const GameRecord& game);

// The hall-of-fame entry of completed game `number` played with the
// dictionary `dictionary` (its description), completed on `date`: each
// player's grand score in slot order, and the winners.
FameEntry fame_entry(const GameRecord& game, int number, std::string_view dictionary, const LocalTime& date);

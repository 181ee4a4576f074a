// The entries the history file (GAMEnnn.HIS) gets for the moves of a game,
// in the form the history viewer shows them. A play's entry ends without a
// line end; the next entry's leading two line ends close it and leave one
// empty line.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

// "\n\nNAME Played WORD On M/D/YYYY \nFor P Points.  Total Score = T"
std::string play_history_entry(std::string_view player, std::string_view word, const LocalTime& date, int points,
                               int total);
// "\n\nNAME Exchanged Tiles On M/D/YYYY  (Lost Turn)\n"
std::string exchange_history_entry(std::string_view player, const LocalTime& date);

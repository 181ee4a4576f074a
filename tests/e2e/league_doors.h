// Door directories set up as boards of one league (VORMNET) for the
// end-to-end tests that run the real door and the real vormsysop on them:
// each board's key and [league] settings, the home board's league game, and
// a `vormsysop league` run.
#pragma once

#include <string>
#include <vector>

#include "e2e/door_games.h"
#include "store/record.h"

// Makes the board's key pair (TAG.KEY in its directory) and hands back the
// board's line for the other boards' [peers] ("" when the key could not be
// made, with the test failed).
std::string make_board_key(const DoorDir& dir, const char* tag, const char* address);
// Makes the board's outbound (outb) and secure inbound (in) and writes its
// vormelin.ini: the [league] of board `tag` at `address`, with the key
// make_board_key made, and [peers] of `peer_lines`.
void join_league(const DoorDir& dir, const char* tag, const char* address,
                 const std::vector<std::string>& peer_lines);

// Lays every tile left in a planned_game()'s bag in rows 1 to 5, away from
// the plays: the bag is empty, so each player is asked the end question
// first.
void empty_bag_onto_board(GameRecord& game);
// Stores game 1 on its home board, with its history, and marks it as one of
// the board's league games.
void store_home_game(const DoorDir& dir, const GameRecord& g, const std::string& history);

// One `vormsysop league` in the board's directory on the clock at `when`;
// what it printed (the test fails when it does not end well).
std::string run_league(const DoorDir& dir, const std::string& when = kDoorMoment);

// The sysop's upkeep of the door directory, beside what the door itself does
// with its games: the history files, why a game file is damaged, and the
// deletion of a damaged game. Used by the sysop's tool; the door needs none
// of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/game_store.h"

// The number of a history file named GAMEnnn.HIS (any letter case), 1 to
// 999; -1 for any other name.
int number_of_history_file(std::string_view name);
// The numbers of the history files in the door's directory, ascending.
std::vector<int> history_numbers();

// Why read_game_file() calls game `number` damaged, in words for the sysop
// (for a name that is there but cannot be read, such as a directory, the
// reader's reason); empty when it does not (or the file is missing).
std::string game_file_damage(int number);

// Deletes a damaged game: under the directory lock, the game file and its
// history go only if the file is still damaged (no node can play such a
// game, so none is affected). changed_elsewhere when the file is sound or
// gone by then.
StoreResult remove_damaged_game(int number);

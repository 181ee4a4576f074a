// Selecting a game, and the sign-up screen of a waiting game.
#pragma once

#include <string>

struct Visit;

// Asks for the game number and opens the game. 0: `name` holds the file name
// of a game in progress; -1: back to the main menu.
int select_game(Visit& v, std::string& name);
void sign_up(Visit& v, const std::string& name);

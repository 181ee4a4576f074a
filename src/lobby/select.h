// Selecting a game, and the sign-up screen of a waiting game.
#pragma once

struct Visit;

// Asks for the game number and opens the game. 0: the current game (v.game)
// is a game in progress to play; -1: back to the main menu.
int select_game(Visit& v);
// The sign-up screen of the current game, which is waiting for players.
void sign_up(Visit& v);

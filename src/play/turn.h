// The turn loop, the turn menu and the commit of a play.
#pragma once

struct Visit;

// One turn of player `player` (1 to 4) in the current game.
void play_turn(Visit& v, int player);
// 'k' to play a word, 'q' when the turn is over.
char turn_menu(Visit& v, int player);

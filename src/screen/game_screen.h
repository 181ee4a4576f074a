// The game screen: board background, letters, player panels, rack.
#pragma once

struct Visit;

void show_board_letters(Visit& v, const char* board);
void show_player_panels(Visit& v);
// Draws player `player` (1 to 4)'s rack as big glyphs from row 20.
void show_rack(Visit& v, int player);
// The whole screen; player 0 draws no rack.
void show_game_screen(Visit& v, int player);

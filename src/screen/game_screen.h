// The game screen: board background, letters, player panels, rack.
#pragma once

struct GameRecord;
struct Screen;

void show_board_letters(Screen& s, const char* board);
void show_player_panels(Screen& s, const GameRecord& game);
// Draws player `player` (1 to 4)'s rack as big glyphs from row 20.
void show_rack(Screen& s, const GameRecord& game, int player);
// The whole caller's screen of a game; player 0 draws no rack. (The sysop's
// status box follows it on the local console, drawn by the visit.)
void draw_game_screen(Screen& s, const GameRecord& game, int player);

// The game view menu and the history viewer.
#pragma once

struct Visit;

// History, Winner and Quit over the current game's screen, until Quit.
void game_view_menu(Visit& v);
// Pages the current game's history file, 23 lines a page.
void show_history(Visit& v);

// Who may move, and the turn menu.
#pragma once

#include <string>

struct Visit;

void dispatch_game(Visit& v, std::string& name);
// 'k' to play a word, 'q' when the turn is over.
char turn_menu(Visit& v, int player, std::string& name);

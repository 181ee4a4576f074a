// The game view menu and the history viewer.
#pragma once

#include <string>

struct Visit;

void game_view_menu(Visit& v, std::string& name);
void show_history(Visit& v, std::string& name);

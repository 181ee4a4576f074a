// The main menu.
#pragma once

#include <string>

struct Visit;

// Shows the menu and carries out one choice. Returns 0 when `name` now holds
// the file name of a game in progress to play, -1 to show the menu again.
// Quitting does not return.
int main_menu(Visit& v, std::string& name);

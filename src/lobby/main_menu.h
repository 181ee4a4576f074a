// The main menu.
#pragma once

struct Visit;

enum class MenuResult {
  again,  // show the menu again
  play,   // the current game (v.game) is a game in progress to play
  quit,   // the caller chose to leave: the way out follows
};
// Shows the menu and carries out one choice.
MenuResult main_menu(Visit& v);

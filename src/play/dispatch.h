// Who may move in the current game, which is in progress.
#pragma once

struct Visit;

// A caller who may move today gets a filled rack and the turn; anyone else
// sees the game with the game view menu.
void dispatch_game(Visit& v);

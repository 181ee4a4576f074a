// Placeholder until this module is built; every function throws.
#include "screen/game_screen.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void show_board_letters(Visit&, const char*) { throw std::logic_error("not built yet"); }
void show_player_panels(Visit&) { throw std::logic_error("not built yet"); }
void show_rack(Visit&, int) { throw std::logic_error("not built yet"); }
void show_game_screen(Visit&, int) { throw std::logic_error("not built yet"); }

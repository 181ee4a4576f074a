// Placeholder until this module is built; every function throws.
#include "endgame/view_menu.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void game_view_menu(Visit&, std::string&) { throw std::logic_error("not built yet"); }
void show_history(Visit&, std::string&) { throw std::logic_error("not built yet"); }

// Placeholder until this module is built; every function throws.
#include "play/dispatch.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void dispatch_game(Visit&, std::string&) { throw std::logic_error("not built yet"); }
char turn_menu(Visit&, int, std::string&) { throw std::logic_error("not built yet"); }

// Placeholder until this module is built; every function throws.
#include "lobby/select.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int select_game(Visit&, std::string&) { throw std::logic_error("not built yet"); }
void sign_up(Visit&, const std::string&) { throw std::logic_error("not built yet"); }

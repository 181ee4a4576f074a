// Placeholder until this module is built; every function throws.
#include "lobby/create.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void create_game(Visit&) { throw std::logic_error("not built yet"); }
char ask_start_vote(Visit&) { throw std::logic_error("not built yet"); }

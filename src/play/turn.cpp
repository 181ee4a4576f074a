// Placeholder until this module is built; every function throws.
#include "play/turn.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void play_turn(Visit&, std::string&, int) { throw std::logic_error("not built yet"); }

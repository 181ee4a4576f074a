// Placeholder until this module is built; every function throws.
#include "play/exchange.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int exchange_tiles(Visit&, int, std::string&) { throw std::logic_error("not built yet"); }
void rearrange_tiles(Visit&, int) { throw std::logic_error("not built yet"); }

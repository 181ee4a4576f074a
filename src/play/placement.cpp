// Placeholder until this module is built; every function throws.
#include "play/placement.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int check_placement(Visit&, const char*, int, int, char, int) { throw std::logic_error("not built yet"); }

// Placeholder until this module is built; every function throws.
#include "startup/config.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void read_config(Visit&) { throw std::logic_error("not built yet"); }

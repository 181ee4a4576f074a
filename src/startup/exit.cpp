// Placeholder until this module is built; every function throws.
#include "startup/exit.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void exit_door(Visit&) { throw std::logic_error("not built yet"); }
void take_comment(Visit&) { throw std::logic_error("not built yet"); }

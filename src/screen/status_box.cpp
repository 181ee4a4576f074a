// Placeholder until this module is built; every function throws.
#include "screen/status_box.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void show_status_box(Visit&) { throw std::logic_error("not built yet"); }

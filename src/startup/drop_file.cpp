// Placeholder until this module is built; every function throws.
#include "startup/drop_file.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void read_drop_file(Visit&, const std::string&) { throw std::logic_error("not built yet"); }

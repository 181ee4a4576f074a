// Placeholder until this module is built; every function throws.
#include "startup/startup.h"

#include <stdexcept>
#include <string>

#include "visit.h"

std::uint16_t day_number(int, int) { throw std::logic_error("not built yet"); }
void compute_today(Visit&) { throw std::logic_error("not built yet"); }
void run_visit(Visit&, const std::vector<std::string>&) { throw std::logic_error("not built yet"); }

// Placeholder until this module is built; every function throws.
#include "endgame/results.h"

#include <stdexcept>
#include <string>

#include "visit.h"

char ask_can_play(Visit&, int) { throw std::logic_error("not built yet"); }
void show_final_results(Visit&) { throw std::logic_error("not built yet"); }
void print_adjustment(Visit&, Adjustment, const char*, const char*) { throw std::logic_error("not built yet"); }

// Placeholder until this module is built; every function throws.
#include "screen/splash.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void play_splash(Visit&) { throw std::logic_error("not built yet"); }
void show_help(Visit&) { throw std::logic_error("not built yet"); }

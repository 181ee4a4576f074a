// Placeholder until this module is built; every function throws.
#include "play/word_entry.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int enter_word(Visit&, char*) { throw std::logic_error("not built yet"); }
int enter_location(Visit&, const char*) { throw std::logic_error("not built yet"); }
int enter_direction(Visit&, int, int, const char*) { throw std::logic_error("not built yet"); }
int place_tentative(Visit&, int, int, char, int, const char*) { throw std::logic_error("not built yet"); }

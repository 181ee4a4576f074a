// Placeholder until this module is built; every function throws.
#include "play/lookup.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int lookup_word(Visit&, const char*) { throw std::logic_error("not built yet"); }

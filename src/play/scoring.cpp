// Placeholder until this module is built; every function throws.
#include "play/scoring.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int letter_value(char) { throw std::logic_error("not built yet"); }
int score_word(Visit&, const char*, int, int, char) { throw std::logic_error("not built yet"); }

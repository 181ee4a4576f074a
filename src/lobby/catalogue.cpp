// Placeholder until this module is built; every function throws.
#include "lobby/catalogue.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void sort_numbers(std::int16_t (&)[25]) { throw std::logic_error("not built yet"); }
void add_number(std::int16_t (&)[25], std::int16_t) { throw std::logic_error("not built yet"); }
void remove_number(std::int16_t (&)[25], std::int16_t) { throw std::logic_error("not built yet"); }
void scan_games(Visit&) { throw std::logic_error("not built yet"); }

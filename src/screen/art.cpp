// Placeholder until this module is built; every function throws.
#include "screen/art.h"

#include <stdexcept>
#include <string>

#include "visit.h"

void load_art_files(Visit&) { throw std::logic_error("not built yet"); }
void draw_glyph(Visit&, char) { throw std::logic_error("not built yet"); }

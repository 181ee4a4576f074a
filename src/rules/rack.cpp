#include "rules/rack.h"

#include <utility>

void reorder_rack(char* rack, const char* wanted) {
  // Each position takes the first tile from there on that it wants; a
  // position nobody typed wants an empty one, so the gaps gather behind the
  // typed letters.
  for (int i = 0; i < 7; ++i) {
    for (int j = i; j < 7; ++j) {
      if (rack[j] == wanted[i]) std::swap(rack[i], rack[j]);
    }
  }
}

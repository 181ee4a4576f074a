// The tile bag: 26 letter counts in the game record, drawn from by the
// door's random rule.
#pragma once

#include <cstdint>

class Random;

// Maps a generator value 0 to 32767 to 0 .. n-1 as r * n / 32768.
int random_index(int r, int n);
// Fills the empty ('0') positions of a rack from the bag, left to right,
// with `random` seeded afresh from `seed` (the clock's seconds). True when
// the bag holds no tile afterwards.
bool draw_tiles(std::int16_t (&bag)[26], char* rack, Random& random, std::uint32_t seed);
// Puts one tile back into the bag; anything but A to Z changes nothing.
void return_tile(std::int16_t (&bag)[26], char letter);

// The tile bag: 26 letter counts in the game record.
#pragma once

struct Visit;

// Maps a generator value 0 to 32767 to 0 .. n-1 as r * n / 32768.
int random_index(int r, int n);
// Fills the empty ('0') positions of a rack in v.game from v.game's bag,
// left to right, and sets v.bag_empty. The caller saves the record.
void draw_tiles(Visit& v, char* rack);
// Puts one tile back into the bag; anything but A to Z changes nothing.
void return_tile(Visit& v, char letter);

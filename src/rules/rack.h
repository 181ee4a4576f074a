// The rack rules under the exchange and re-arrange screens, changing only
// the rack (and, through the caller's function, the bag) they are given.
#pragma once

#include <cstdint>

#include "store/record.h"

// Empties, for each rack position in order, the first unused typed letter
// equal to its tile, and gives that tile back through `give_back`; used
// letters become '0'. Letters the rack lacks are ignored.
template <class GiveBack>
void take_exchanged_tiles(char* rack, char* taken, int count, GiveBack give_back) {
  for (int position = 0; position < 7; ++position) {
    if (rack[position] == '0') continue;
    for (int i = 0; i < count; ++i) {
      if (taken[i] != rack[position]) continue;
      give_back(rack[position]);
      taken[i] = '0';
      rack[position] = '0';
      break;
    }
  }
}
// An exchange, the move of a player who gives tiles back: for each rack
// position of `slot` (1 to 4) in order, the first unused letter of `taken`
// (the `count` letters typed; used ones become '0') equal to its tile empties
// it and puts the tile back in the bag. The day's move is used up and the
// game is active today. Returns the tiles given back (0 for a pass).
int exchange_tiles_of(GameRecord& game, int slot, char* taken, int count, std::uint16_t today);

// Puts the rack in the wanted order (7 letters or '0' where nothing was typed).
void reorder_rack(char* rack, const char* wanted);

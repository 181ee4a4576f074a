#include "rules/rack.h"

#include <utility>

#include "rules/bag.h"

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

int exchange_tiles_of(GameRecord& game, int slot, char* taken, int count, std::uint16_t today) {
  PlayerSlot& player = game.slots[slot - 1];
  int returned = 0;
  take_exchanged_tiles(player.rack, taken, count, [&](char tile) {
    return_tile(game.bag, tile);
    ++returned;
  });
  player.played_day = today;
  // An exchange is a move: it keeps the game from counting as idle.
  game.last_activity = today;
  return returned;
}

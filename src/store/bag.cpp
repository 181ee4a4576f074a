#include "store/bag.h"

#include <cstdint>

#include "visit.h"

int random_index(int r, int n) {
  return static_cast<int>((static_cast<std::int32_t>(r) * n) / 32768);
}

void draw_tiles(Visit& v, char* rack) {
  // Reseeded on every call: two draws in the same second draw alike.
  v.random->seed(static_cast<std::uint32_t>(v.clock->now()));
  int count = tiles_in_bag(v.game);
  int position = 0;
  while (position < 7 && count > 0) {
    int index = random_index(v.random->next(), 26);
    // A letter is chosen among all 26 and taken only if the bag holds it.
    if (v.game.bag[index] != 0 && rack[position] == '0') {
      rack[position] = static_cast<char>('A' + index);
      --v.game.bag[index];
      --count;
      ++position;
    }
    if (position < 7 && rack[position] != '0') ++position;
  }
  v.bag_empty = count == 0 ? 1 : 0;
}

void return_tile(Visit& v, char letter) {
  if (letter >= 'A' && letter <= 'Z') ++v.game.bag[letter - 'A'];
}

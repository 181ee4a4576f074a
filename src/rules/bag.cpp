#include "rules/bag.h"

#include "platform/clock.h"

int random_index(int r, int n) { return static_cast<int>((static_cast<std::int32_t>(r) * n) / 32768); }

bool draw_tiles(std::int16_t (&bag)[26], char* rack, Random& random, std::uint32_t seed) {
  // Reseeded on every call: two draws in the same second draw alike.
  random.seed(seed);
  int count = 0;
  for (std::int16_t n : bag) {
    if (n > 0) count += n;
  }
  int position = 0;
  while (position < 7 && count > 0) {
    int index = random_index(random.next(), 26);
    // A letter is chosen among all 26 and taken only if the bag holds it.
    if (bag[index] != 0 && rack[position] == '0') {
      rack[position] = static_cast<char>('A' + index);
      --bag[index];
      --count;
      ++position;
    }
    if (position < 7 && rack[position] != '0') ++position;
  }
  return count == 0;
}

void return_tile(std::int16_t (&bag)[26], char letter) {
  if (letter >= 'A' && letter <= 'Z') ++bag[letter - 'A'];
}

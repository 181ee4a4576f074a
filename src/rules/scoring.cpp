#include "rules/scoring.h"

#include <cstring>

#include "store/record.h"

namespace {

constexpr int kValues[26] = {1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 5, 1, 3, 1, 1, 3, 10, 1, 1, 1, 1, 4, 4, 8, 4, 10};
constexpr int kRackSize = 7;
constexpr int kFullRackBonus = 50;

// Takes the first rack position, in rack order, that holds the letter.
bool take_tile(char* rack, char letter) {
  for (int i = 0; i < kRackSize; ++i) {
    if (rack[i] == letter) {
      rack[i] = '0';
      return true;
    }
  }
  return false;
}

}  // namespace

int letter_value(char letter) { return (letter >= 'A' && letter <= 'Z') ? kValues[letter - 'A'] : 0; }

std::int16_t word_value(std::string_view word) {
  std::int16_t sum = 0;
  for (char c : word) sum = static_cast<std::int16_t>(sum + letter_value(c));
  return sum;
}

int rack_value(const char* rack) {
  int sum = 0;
  for (int i = 0; i < kRackSize; ++i) sum += letter_value(rack[i]);
  return sum;
}

MainWordScore score_main_word(const char* board, const char* rack, std::string_view word, int column, int row,
                              char direction) {
  MainWordScore result;
  std::memcpy(result.rack_after, rack, 7);
  result.rack_after[7] = '\0';

  const bool across = direction == 'A';
  const int length = static_cast<int>(word.size());
  if (column < 0 || column > 14 || row < 0 || row > 14) return result;
  if ((across ? column : row) + length > 15) return result;

  std::int16_t factor = 1;
  std::int16_t sum = 0;
  int tiles = 0;
  for (int i = 0; i < length; ++i) {
    const char letter = word[i];
    const int cell = across ? row * 15 + column + i : (row + i) * 15 + column;
    const char square = board[cell];
    std::int16_t value = static_cast<std::int16_t>(letter_value(letter));
    if (holds_letter(square)) {
      // A letter already on the board stays there for the rest of the game:
      // the word may pass through it only with that very letter, and the
      // letter counts at its plain value, its square's premium long gone.
      // A different letter here refuses the play as letters the caller
      // does not have.
      if (square != letter) return result;
    } else {
      // An empty square: the letter is a new tile from the rack, and the
      // square's premium counts.
      if (!take_tile(result.rack_after, letter)) return result;
      ++tiles;
      switch (square) {
        case '2': value = static_cast<std::int16_t>(value * 2); break;
        case '3': value = static_cast<std::int16_t>(value * 3); break;
        // The word's factor is set, not multiplied: two double-word squares
        // double the word once.
        case '4': factor = 2; break;
        case '5': factor = 3; break;
        default: break;
      }
    }
    sum = static_cast<std::int16_t>(sum + value);
  }
  if (tiles == 0) return result;

  std::int16_t score = static_cast<std::int16_t>(sum * factor);
  // The bonus goes to a play of all seven tiles of a full rack, after the
  // factor. A rack left short once the bag ran out, played out whole, earns
  // no bonus: the bonus is for seven tiles, and a short rack is already the
  // end-game, where the unplayed tiles are settled in the final scoring.
  if (tiles == kRackSize) score = static_cast<std::int16_t>(score + kFullRackBonus);
  result.points = score;
  result.tiles_used = tiles;
  return result;
}

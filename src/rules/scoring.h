// Letter values and the score of a play's main word, with the letters check
// that decides which of its letters come from the rack. Pure functions of a
// board and a rack: nothing here reads a file or talks to anyone.
#pragma once

#include <cstdint>
#include <string_view>

int letter_value(char letter);
// The plain sum of a word's letter values: what a cross-word scores.
std::int16_t word_value(std::string_view word);
// The value of the tiles on a rack (empty positions count nothing).
int rack_value(const char* rack);

// The main word laid on `board` (the board before the play) from square
// (column, row), 0 to 14, Across ('A') or Down ('D'), with tiles from `rack`.
struct MainWordScore {
  // The score: letters on the squares' premiums, the word's factor, the 50
  // points of a whole full rack. -1 when the rack cannot supply the letters
  // the board lacks, when a square holds another letter, or when the word
  // takes no tile at all.
  std::int16_t points = -1;
  int tiles_used = 0;
  // The rack with the positions the word takes marked '0'.
  char rack_after[8] = {};
};
MainWordScore score_main_word(const char* board, const char* rack, std::string_view word, int column, int row,
                              char direction);

// The rules a play must meet, in the order a caller meets them: the word is
// in the dictionary, it fits on the board, the first word covers the centre
// H8, the rack supplies the letters the board lacks, the word is the whole
// run of letters in its line, every cross-word it forms is in the
// dictionary, and (after the first play) it touches a word on the board.
//
// Squares are (column, row), 0 to 14 each (column A is 0, row 1 is 0); a
// direction is 'A' (Across) or 'D' (Down). Boards are the record's 225
// cells. Nothing here looks words up: the functions hand back the words to
// look up, and judge_play() takes the lookup as a function.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/scoring.h"

inline constexpr int kSide = 15;

enum class Refusal {
  none,
  not_a_word,             // "That's not a legal word!!! "
  wont_fit,               // "That wont fit on the Board!"
  must_cross_centre,      // "The First Word Must Cross Location H,8 "
  wrong_letters,          // "You don't have the correct letters to play %s "
  not_whole_word,         // "Please Spell The Entire Word!"
  cross_word_not_a_word,  // "%s %s", the cross-word, "Is Not A Legal Word!"
  must_touch,             // "Your Word Must Touch Another Word!!"
};

// The cell of square (column, row) and of the i-th letter from it.
inline int cell_of(int column, int row) { return row * kSide + column; }
inline int letter_cell(int column, int row, char direction, int i) {
  return direction == 'A' ? cell_of(column + i, row) : cell_of(column, row + i);
}

// A word of `length` letters from the square stays on the board.
bool fits(int column, int row, char direction, int length);
// Writes the word into a working copy of the board (the word must fit).
// Each letter replaces whatever the cell held.
void lay_word(char* working_board, int column, int row, char direction, std::string_view word);
// The centre H8 is covered: its premium digit is gone.
bool covers_centre(const char* working_board);
// Contact with the board is needed: the centre was covered before the play.
bool contact_needed(const char* board);
// Nothing lies just before or just after the word in its own line.
bool whole_word(const char* working_board, int column, int row, char direction, int length);

// The cross-words of a placement, in the order of the word's letters: every
// square of the word (a new letter or one already on the board) with a
// letter next to it across the word's line forms the whole run of letters
// through it across that line.
struct CrossWords {
  int count = 0;
  char words[kSide][kSide + 1] = {};
  std::int16_t points = 0;  // their plain letter sums, added up
};
CrossWords cross_words(const char* working_board, int column, int row, char direction, int length);

// Everything about a play but the dictionary: the checks from the fit on,
// the cross-words to look up, and what the play would score and leave.
struct PlayScore {
  Refusal refusal = Refusal::none;
  std::int16_t points = 0;   // main word and cross-words, when not refused
  std::int16_t main_points = 0;
  int tiles_used = 0;
  char rack_after[8] = {};
  char board_after[226] = {};
  CrossWords crossing;
};
PlayScore score_play(const char* board, const char* rack, std::string_view word, int column, int row,
                     char direction);

// The whole verdict on a play, the dictionary included: `found(word)` is
// true when the word is in the game's dictionary. The main word is looked
// up first, then the cross-words in order; the first cross-word that the
// dictionary lacks refuses the play.
struct PlayVerdict {
  PlayScore play;
  int refused_cross = -1;  // which of play.crossing, for cross_word_not_a_word
  std::string_view refused_word() const {
    return refused_cross < 0 ? std::string_view() : std::string_view(play.crossing.words[refused_cross]);
  }
};
template <class Found>
PlayVerdict judge_play(const char* board, const char* rack, std::string_view word, int column, int row,
                       char direction, Found&& found) {
  PlayVerdict verdict;
  if (!found(word)) {
    verdict.play.refusal = Refusal::not_a_word;
    return verdict;
  }
  verdict.play = score_play(board, rack, word, column, row, direction);
  if (verdict.play.refusal != Refusal::none) return verdict;
  for (int i = 0; i < verdict.play.crossing.count; ++i) {
    if (!found(std::string_view(verdict.play.crossing.words[i]))) {
      verdict.play.refusal = Refusal::cross_word_not_a_word;
      verdict.refused_cross = i;
      return verdict;
    }
  }
  return verdict;
}

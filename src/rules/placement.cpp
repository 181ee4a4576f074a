#include "rules/placement.h"

#include <cstring>

#include "store/record.h"

namespace {

bool inside(int column, int row) { return column >= 0 && column < kSide && row >= 0 && row < kSide; }

bool letter_at(const char* board, int column, int row) {
  return inside(column, row) && holds_letter(board[cell_of(column, row)]);
}

// The cross-word through one square of the word, running across the word's
// line (step_column, step_row): from the first letter of the run the square
// belongs to when a letter lies before the square, or from the square itself
// when one lies after it. Empty when the square has no neighbour across the
// line. Runs are read up to the edge of the board and no further.
void cross_word_at(const char* board, int column, int row, int step_column, int step_row, char* out) {
  int n = 0;
  out[0] = '\0';
  int c = column;
  int r = row;
  if (letter_at(board, c - step_column, r - step_row)) {
    while (letter_at(board, c - step_column, r - step_row)) {
      c -= step_column;
      r -= step_row;
    }
  } else if (!letter_at(board, c + step_column, r + step_row)) {
    return;
  }
  while (n < kSide && letter_at(board, c, r)) {
    out[n++] = board[cell_of(c, r)];
    c += step_column;
    r += step_row;
  }
  out[n] = '\0';
}

}  // namespace

bool fits(int column, int row, char direction, int length) {
  if (!inside(column, row)) return false;
  return (direction == 'A' ? column : row) + length <= kSide;
}

void lay_word(char* working_board, int column, int row, char direction, std::string_view word) {
  for (int i = 0; i < static_cast<int>(word.size()); ++i) {
    const int cell = letter_cell(column, row, direction, i);
    if (cell < 0 || cell >= kBoardCells) break;
    working_board[cell] = word[static_cast<std::size_t>(i)];
  }
}

bool covers_centre(const char* working_board) { return working_board[kCentreCell] != '4'; }

bool contact_needed(const char* board) { return board[kCentreCell] != '4'; }

bool whole_word(const char* working_board, int column, int row, char direction, int length) {
  // Beyond an edge of the board there is nothing to check.
  if (direction == 'A') {
    return !letter_at(working_board, column - 1, row) && !letter_at(working_board, column + length, row);
  }
  return !letter_at(working_board, column, row - 1) && !letter_at(working_board, column, row + length);
}

CrossWords cross_words(const char* working_board, int column, int row, char direction, int length) {
  CrossWords result;
  const bool across = direction == 'A';
  for (int i = 0; i < length; ++i) {
    const int c = across ? column + i : column;
    const int r = across ? row : row + i;
    if (!inside(c, r)) break;
    char* word = result.words[result.count];
    cross_word_at(working_board, c, r, across ? 0 : 1, across ? 1 : 0, word);
    if (word[0] == '\0') continue;
    result.points = static_cast<std::int16_t>(result.points + word_value(word));
    ++result.count;
  }
  return result;
}

PlayScore score_play(const char* board, const char* rack, std::string_view word, int column, int row,
                     char direction) {
  PlayScore play;
  std::memcpy(play.rack_after, rack, 7);
  std::memcpy(play.board_after, board, kBoardCells);
  const int length = static_cast<int>(word.size());
  if (!fits(column, row, direction, length)) {
    play.refusal = Refusal::wont_fit;
    return play;
  }
  lay_word(play.board_after, column, row, direction, word);
  if (!covers_centre(play.board_after)) {
    play.refusal = Refusal::must_cross_centre;
    return play;
  }
  MainWordScore main = score_main_word(board, rack, word, column, row, direction);
  if (main.points < 0) {
    play.refusal = Refusal::wrong_letters;
    return play;
  }
  play.main_points = main.points;
  play.tiles_used = main.tiles_used;
  std::memcpy(play.rack_after, main.rack_after, 8);
  if (!whole_word(play.board_after, column, row, direction, length)) {
    play.refusal = Refusal::not_whole_word;
    return play;
  }
  play.crossing = cross_words(play.board_after, column, row, direction, length);
  // Contact counts only through a cross-word; the first play of a game (the
  // centre still empty before it) needs none.
  if (play.crossing.count == 0 && contact_needed(board)) {
    play.refusal = Refusal::must_touch;
    return play;
  }
  play.points = static_cast<std::int16_t>(play.main_points + play.crossing.points);
  return play;
}

// The placement rules a tentative word must meet: it is the whole run of
// letters in its line, every cross-word it forms is in the dictionary, and
// (after the first play) it touches a word already on the board.
#include "play/placement.h"

#include <cstdint>

#include "play/lookup.h"
#include "play/scoring.h"
#include "screen/ansi.h"
#include "store/record.h"
#include "visit.h"

namespace {

constexpr int kSide = 15;

bool letter_at(const char* board, int column, int row) { return holds_letter(board[row * kSide + column]); }

// Shows a refusal on row 1 and waits for the key that dismisses it.
int refuse(Visit& v, const char* message) {
  erase_line(v, 1, 1);
  print(v, "%s", message);
  read_key(v);
  return -1;
}

// The cross-word through a square of the word, running across the word's
// line: from the first letter of the run the square belongs to, when a letter
// lies before the square, or from the square itself when one lies after it.
// Empty when the square has no neighbour across the line. step_column and
// step_row give the cross direction (Down for an Across word).
void cross_word(const char* board, int column, int row, int step_column, int step_row, char* out) {
  auto inside = [](int c, int r) { return c >= 0 && c < kSide && r >= 0 && r < kSide; };
  auto letter = [&](int c, int r) { return inside(c, r) && letter_at(board, c, r); };
  int n = 0;
  out[0] = '\0';
  int c = column;
  int r = row;
  if (letter(c - step_column, r - step_row)) {
    while (letter(c - step_column, r - step_row)) {
      c -= step_column;
      r -= step_row;
    }
  } else if (!letter(c + step_column, r + step_row)) {
    return;
  }
  while (n < kSide && letter(c, r)) {
    out[n++] = board[r * kSide + c];
    c += step_column;
    r += step_row;
  }
  out[n] = '\0';
}

}  // namespace

int check_placement(Visit& v, const char* working_board, int column, int row, char direction, int length) {
  ansi_goto(v, 1, 1);
  const bool across = direction == 'A';

  // The typed word must be the whole run of letters in its own line; beyond
  // an edge of the board there is nothing to check.
  bool longer_run;
  if (across) {
    longer_run = (column > 0 && letter_at(working_board, column - 1, row)) ||
                 (column + length < kSide && letter_at(working_board, column + length, row));
  } else {
    longer_run = (row > 0 && letter_at(working_board, column, row - 1)) ||
                 (row + length < kSide && letter_at(working_board, column, row + length));
  }
  if (longer_run) {
    send_raw(v, BLANK_74);
    ansi_goto(v, 1, 1);
    print(v, "Please Spell The Entire Word!");
    read_key(v);
    return -1;
  }

  // Every square of the word, new letter or old, forms its cross-word; each
  // is looked up in the order of the word's letters and scores its plain sum.
  std::int16_t cross_total = 0;
  bool touches = false;
  char word[kSide + 1];
  for (int i = 0; i < length; ++i) {
    const int c = across ? column + i : column;
    const int r = across ? row : row + i;
    if (c >= kSide || r >= kSide) break;
    cross_word(working_board, c, r, across ? 0 : 1, across ? 1 : 0, word);
    if (word[0] == '\0') continue;
    touches = true;
    erase_line(v, 1, 1);
    print(v, "Checking %s ", word);
    if (lookup_word(v, word) != 0) {
      erase_line(v, 1, 1);
      print(v, "%s %s", word, "Is Not A Legal Word!");
      read_key(v);
      return -1;
    }
    cross_total = static_cast<std::int16_t>(cross_total + score_word(v, word, kCrossWordColumn, 0, direction));
  }

  // Contact counts only through a cross-word; the first play of a game (the
  // centre still empty on the record's board) needs none.
  if (!touches && v.game.board[kCentreCell] != '4') return refuse(v, "Your Word Must Touch Another Word!!");

  if (v.player_index >= 1 && v.player_index <= 4) {
    PlayerSlot& slot = v.game.slots[v.player_index - 1];
    slot.last_points = static_cast<std::int16_t>(slot.last_points + cross_total);
  }
  return 0;
}

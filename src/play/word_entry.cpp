#include "play/word_entry.h"

#include <cstring>
#include <string>

#include "play/lookup.h"
#include "play/placement.h"
#include "play/prompts.h"
#include "play/scoring.h"
#include "screen/ansi.h"
#include "visit.h"

namespace {

inline constexpr int kMaxLetters = 15;

}  // namespace

int enter_word(Visit& v, char* word) {
  for (;;) {
    ansi_goto(v, "1", "1");
    send_raw(v, ANSI_YELLOW);
    send_raw(v, BLANK_80);
    ansi_goto(v, "1", "1");
    print(v, "Your Word? \"");
    print(v, "               \"");
    ansi_goto(v, "13", "1");
    send_raw(v, ANSI_CYAN);
    read_letters(v, word, kMaxLetters);

    yellow_prompt_line(v);
    print(v, "Do you want to play the word \"");
    send_raw(v, ANSI_CYAN);
    print(v, "%s", word);
    send_raw(v, ANSI_YELLOW);
    print(v, "\" <Y/N>");
    if (fold_lower(read_plain_key(v)) == 'y') break;
  }

  erase_line(v, 1, 1);
  print(v, "Checking %s...", word);
  int found = lookup_word(v, word);
  erase_line(v, 1, 1);
  if (found != 0) {
    print(v, "That's not a legal word!!! ");
    read_plain_key(v);
    return -1;
  }
  return enter_location(v, word);
}

int enter_location(Visit& v, const char* word) {
  int column_letter;
  for (;;) {
    erase_line(v, 1, 1);
    print(v, "Input Location Across <A..O> :");
    column_letter = fold_upper(read_plain_key(v));
    if (column_letter >= 'A' && column_letter <= 'O') break;
  }

  int key;
  for (;;) {
    erase_line(v, 1, 1);
    print(v, "Input Location Down <1..15> :");
    key = read_plain_key(v);
    if (key >= '1' && key <= '9') break;
  }
  print(v, "%c", key);
  int row = key - '0';
  if (key == '1') {
    // After a 1, Enter means row 1 and 0 to 5 mean rows 10 to 15; nothing
    // else is taken.
    for (;;) {
      key = read_plain_key(v);
      if (key == 13) break;
      if (key >= '0' && key <= '5') {
        print(v, "%c", key);
        row = 10 + (key - '0');
        break;
      }
    }
  }
  return enter_direction(v, column_letter, row, word) != 0 ? -1 : 0;
}

int enter_direction(Visit& v, int column_letter, int row, const char* word) {
  int length = static_cast<int>(std::strlen(word));
  char direction;
  for (;;) {
    erase_line(v, 1, 1);
    print(v, "Input Directon <A>cross <D>own :");
    direction = fold_upper(read_plain_key(v));
    ansi_goto(v, "1", "1");
    send_raw(v, BLANK_74);
    if (direction == 'A' || direction == 'D') break;
  }
  ansi_goto(v, "1", "4");

  int c = column_letter - 'A';
  int r = row - 1;
  if (c < 0 || c > 14 || r < 0 || r > 14 || (direction == 'A' && c + length > 15) ||
      (direction == 'D' && r + length > 15)) {
    return refuse(v, "That wont fit on the Board!");
  }

  std::memcpy(v.working_board, v.game.board, kBoardCells);
  if (place_tentative(v, c, r, direction, length, word) != 0) return -1;

  PlayerSlot& slot = v.game.slots[v.player_index - 1];
  int score = score_word(v, word, c, r, direction);
  if (score == -1) return refuse(v, "You don't have the correct letters to play %s ", word);
  slot.last_points = static_cast<std::int16_t>(score);

  // The placement rules show their own message; the cross-words' points are
  // added to last_points only when everything has passed.
  if (check_placement(v, v.working_board, c, r, direction, length) != 0) return -1;
  return 0;
}

int place_tentative(Visit& v, int column, int row, char direction, int length, const char* word) {
  // From row 4, column 1 to the space before square (column, row).
  std::string moves;
  for (int i = 0; i < 2 * column + 1; ++i) moves += ANSI_RIGHT1;
  for (int i = 0; i < row; ++i) moves += ANSI_DOWN1;
  send_raw(v, moves);
  send_raw(v, ANSI_BLINK_RED);

  std::string letters;
  for (int i = 0; i < length; ++i) {
    int cell = direction == 'A' ? row * 15 + column + i : (row + i) * 15 + column;
    if (cell < 0 || cell >= kBoardCells) break;  // the fit check keeps us inside
    v.working_board[cell] = word[i];
    letters.push_back(' ');
    letters.push_back(word[i]);
    if (direction != 'A') {
      letters += ANSI_DOWN1;
      letters += ANSI_LEFT2;
    }
  }
  send_raw(v, letters);

  if (v.working_board[kCentreCell] == '4') {
    ansi_goto(v, "1", "1");
    send_raw(v, BLANK_74);
    send_raw(v, ANSI_RED);
    send_raw(v, ANSI_YELLOW);
    ansi_goto(v, "1", "1");
    print(v, "The First Word Must Cross Location H,8 ");
    read_plain_key(v);
    return -1;
  }
  ansi_goto(v, "1", "1");
  send_raw(v, ANSI_RED);
  send_raw(v, ANSI_YELLOW);
  return 0;
}

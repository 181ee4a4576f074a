/*
 * Takes a play from typed word to scored placement in a chain of calls: enter_word() checks the
 * dictionary, enter_location() asks for the square, and enter_direction() lays the word on the
 * working board, scores it and applies the placement rules. Each step returns 0 only when
 * everything after it succeeded, and -1 goes straight back to the turn loop. On success v.turn
 * holds the board, rack and points that the commit copies.
 */
#include "play/word_entry.h"

#include <cstring>
#include <string>

#include "play/lookup.h"
#include "play/placement.h"
#include "play/scoring.h"
#include "rules/placement.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "visit.h"

namespace {

inline constexpr int kMaxLetters = 15;

}  // namespace

int enter_word(Visit& v, char* word) {
  Screen& s = v.screen;
  for (;;) {
    ansi_goto(s, "1", "1");
    send_raw(s, ANSI_YELLOW);
    send_raw(s, BLANK_80);
    ansi_goto(s, "1", "1");
    print(s, "Your Word? \"");
    print(s, "               \"");
    // The question and its opening quote take 12 columns, so typing starts in column 13.
    ansi_goto(s, "13", "1");
    send_raw(s, ANSI_CYAN);
    read_letters(s, word, kMaxLetters);

    yellow_prompt_line(s);
    print(s, "Do you want to play the word \"");
    send_raw(s, ANSI_CYAN);
    print(s, "%s", word);
    send_raw(s, ANSI_YELLOW);
    print(s, "\" <Y/N>");
    // Any other key asks for the word again; read_letters() zeroes the buffer first, so no old
    // letters remain.
    if (fold_lower(read_plain_key(s)) == 'y') break;
  }

  erase_line(s, 1, 1);
  print(s, "Checking %s...", word);
  int found = lookup_word(v, word);
  erase_line(s, 1, 1);
  if (found != 0) {
    print(s, "That's not a legal word!!! ");
    read_plain_key(s);
    return -1;
  }
  return enter_location(v, word);
}

int enter_location(Visit& v, const char* word) {
  Screen& s = v.screen;
  int column_letter;
  for (;;) {
    erase_line(s, 1, 1);
    print(s, "Input Location Across <A..O> :");
    column_letter = fold_upper(read_plain_key(s));
    if (column_letter >= 'A' && column_letter <= 'O') break;
  }

  int key;
  for (;;) {
    erase_line(s, 1, 1);
    print(s, "Input Location Down <1..15> :");
    key = read_plain_key(s);
    if (key >= '1' && key <= '9') break;
  }
  print(s, "%c", key);
  // A first key of 1 leaves row at 1, which is what Enter then confirms; 1 followed by 3 gives 10
  // + 3 = 13.
  int row = key - '0';
  if (key == '1') {
    // After a 1, Enter means row 1 and 0 to 5 mean rows 10 to 15; nothing
    // else is taken.
    for (;;) {
      key = read_plain_key(s);
      if (key == 13) break;
      if (key >= '0' && key <= '5') {
        print(s, "%c", key);
        row = 10 + (key - '0');
        break;
      }
    }
  }
  return enter_direction(v, column_letter, row, word) != 0 ? -1 : 0;
}

int enter_direction(Visit& v, int column_letter, int row, const char* word) {
  Screen& s = v.screen;
  int length = static_cast<int>(std::strlen(word));
  char direction;
  for (;;) {
    erase_line(s, 1, 1);
    print(s, "Input Directon <A>cross <D>own :");
    direction = fold_upper(read_plain_key(s));
    ansi_goto(s, "1", "1");
    send_raw(s, BLANK_74);
    if (direction == 'A' || direction == 'D') break;
  }
  // Column 1, row 4 is where place_tentative() expects the cursor, since its moves are relative.
  ansi_goto(s, "1", "4");

  // From here on squares count from 0: location H,8 becomes column 7, row 7.
  int c = column_letter - 'A';
  int r = row - 1;
  if (!fits(c, r, direction, length)) return refuse(s, "That wont fit on the Board!");

  // A fresh copy for each attempt, so letters from a refused one do not stay behind.
  std::memcpy(v.turn.working_board, v.game.record.board, kBoardCells);
  if (place_tentative(v, c, r, direction, length, word) != 0) return -1;

  // Scored against the stored board, not the working one, so that the word's own letters are not
  // taken for letters already there.
  int score = score_word(v, word, c, r, direction);
  if (score == -1) return refuse(s, "You don't have the correct letters to play %s ", word);
  // Set, not added to; check_placement() then adds the cross-words' points on top.
  v.turn.points = static_cast<std::int16_t>(score);

  // The placement rules show their own message; the cross-words' points are
  // added to the turn's score only when everything has passed.
  if (check_placement(v, v.turn.working_board, c, r, direction, length) != 0) return -1;
  return 0;
}

int place_tentative(Visit& v, int column, int row, char direction, int length, const char* word) {
  Screen& s = v.screen;
  // From row 4, column 1 to the space before square (column, row).
  std::string moves;
  // Two screen columns per square: for H,8 the 15 moves right and 7 down lead to column 16, row
  // 11, where the space goes, and the letter lands in column 17.
  for (int i = 0; i < 2 * column + 1; ++i) moves += ANSI_RIGHT1;
  for (int i = 0; i < row; ++i) moves += ANSI_DOWN1;
  send_raw(s, moves);
  send_raw(s, ANSI_BLINK_RED);

  std::string letters;
  for (int i = 0; i < length; ++i) {
    int cell = letter_cell(column, row, direction, i);
    if (cell < 0 || cell >= kBoardCells) break;  // the fit check keeps us inside
    v.turn.working_board[cell] = word[i];
    letters.push_back(' ');
    letters.push_back(word[i]);
    // A space and a letter move the cursor two columns on, so going down takes one step down and
    // two back. Across needs no moves.
    if (direction != 'A') {
      letters += ANSI_DOWN1;
      letters += ANSI_LEFT2;
    }
  }
  send_raw(s, letters);

  // Tests the whole working board, earlier plays included, and not just the new word.
  if (!covers_centre(v.turn.working_board)) {
    ansi_goto(s, "1", "1");
    send_raw(s, BLANK_74);
    send_raw(s, ANSI_RED);
    send_raw(s, ANSI_YELLOW);
    ansi_goto(s, "1", "1");
    print(s, "The First Word Must Cross Location H,8 ");
    read_plain_key(s);
    return -1;
  }
  ansi_goto(s, "1", "1");
  send_raw(s, ANSI_RED);
  send_raw(s, ANSI_YELLOW);
  return 0;
}

/*
 * Runs the placement checks on the working board in order, stopping at the first refusal, and adds
 * the cross-words' points to the turn's score last.
 */
#include "play/placement.h"

#include "play/lookup.h"
#include "rules/placement.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "visit.h"

int check_placement(Visit& v, const char* working_board, int column, int row, char direction, int length) {
  Screen& s = v.screen;
  // The refusal erases row 1 from its start, which is where the checks
  // begin with the cursor.
  if (!whole_word(working_board, column, row, direction, length)) return refuse(s, "Please Spell The Entire Word!");
  ansi_goto(s, 1, 1);

  const CrossWords crossing = cross_words(working_board, column, row, direction, length);
  for (int i = 0; i < crossing.count; ++i) {
    const char* word = crossing.words[i];
    erase_line(s, 1, 1);
    print(s, "Checking %s ", word);
    if (lookup_word(v, word) != 0) return refuse(s, "%s %s", word, "Is Not A Legal Word!");
  }
  // Contact is asked about the stored board, without the new letters, and only when no cross-word
  // was formed.
  if (crossing.count == 0 && contact_needed(v.game.record.board)) {
    return refuse(s, "Your Word Must Touch Another Word!!");
  }
  // Added after the last check: a main word of 12 with cross-words worth 5 makes 17, while a
  // refusal leaves 12.
  v.turn.points = static_cast<std::int16_t>(v.turn.points + crossing.points);
  return 0;
}

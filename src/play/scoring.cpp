/*
 * Scores a word either as a plain letter sum or as the main word of the moving player's play, in
 * which case the rack left over goes to the turn.
 */
#include "play/scoring.h"

#include <cstring>

#include "rules/scoring.h"
#include "visit.h"

int score_word(Visit& v, const char* word, int column, int row, char direction) {
  if (column == kCrossWordColumn) return word_value(word);
  Turn& turn = v.turn;
  if (turn.player_index < 1 || turn.player_index > 4) return -1;
  const PlayerSlot& slot = v.game.record.slots[turn.player_index - 1];
  MainWordScore main = score_main_word(v.game.record.board, slot.rack, word, column, row, direction);
  // Written whatever the points are; commit_play() uses it only after enter_word() has succeeded.
  std::memcpy(turn.working_rack, main.rack_after, sizeof turn.working_rack);
  return main.points;
}

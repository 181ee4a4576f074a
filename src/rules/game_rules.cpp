/*
 * Answers questions about a game by scanning its four slots, and changes nothing in the record.
 * Slots are numbered 1 to 4 and sit at index k - 1, which leaves 0 free to mean none. Counting
 * players and choosing the moving slot both identify the caller through holds_caller.
 */
#include "rules/game_rules.h"

#include <climits>

#include "rules/days.h"
#include "rules/scoring.h"

bool holds_caller(const GameRecord& game, int k, std::string_view caller) {
  const PlayerSlot& slot = game.slots[k - 1];
  return slot_present(slot) && text_of(slot.name) == caller && !marked_robot_seat(game, k);
}

Roll count_players(const GameRecord& game, std::string_view caller) {
  Roll roll;
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = game.slots[k - 1];
    if (!slot_present(slot)) continue;
    ++roll.players;
    if (slot.vote == 'y') ++roll.start_votes;
    if (holds_caller(game, k, caller)) roll.caller_slot = k;
  }
  return roll;
}

bool game_starts(const GameRecord& game) {
  const Roll roll = count_players(game, {});
  // Without the test for players, an empty game whose max_players or min_players is 0 would start.
  return roll.players > 0 && (roll.players == game.max_players || roll.start_votes >= game.min_players);
}

int join_slot(const GameRecord& game) {
  for (int k = 1; k <= 3; ++k) {
    if (!slot_present(game.slots[k - 1])) return k;
  }
  // Slot 4 only when it is free: a waiting game never holds four players at
  // rest, but a game file from elsewhere might, and its player must not be
  // overwritten.
  return slot_present(game.slots[3]) ? 0 : 4;
}

int moving_slot(const GameRecord& game, std::string_view caller, std::uint16_t today) {
  int moving = 0;
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = game.slots[k - 1];
    // No break here: a later match overwrites an earlier one, so the highest slot wins.
    if (holds_caller(game, k, caller) && may_move(slot.played_day, today)) moving = k;
  }
  return moving;
}

bool slot_out(const PlayerSlot& slot, std::uint16_t today) {
  if (!slot_present(slot)) return true;
  // Three days back is still in, four is out; a day ahead of today counts back negative and stays
  // in.
  if (absent(slot.played_day, today)) return true;
  return slot.can_play == 'N';
}

bool all_out(const GameRecord& game, std::uint16_t today) {
  for (const PlayerSlot& slot : game.slots) {
    if (!slot_out(slot, today)) return false;
  }
  return true;
}

FinalStanding final_standing(const GameRecord& game) {
  FinalStanding s;
  int best_net = INT_MIN;
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = game.slots[k - 1];
    if (!slot_present(slot)) continue;
    FinalEntry& e = s.entries[s.count++];
    e.slot = k;
    e.net = slot.total_score;
    e.rack_value = rack_value(slot.rack);
    s.unplayed += e.rack_value;
    if (e.net > best_net) best_net = e.net;
  }
  int best_grand = INT_MIN;
  // Needs the finished best_net and unplayed sum, so it can't join the loop above. Nets 100 and 90
  // with racks worth 0 and 15 give grand scores 115 and 75.
  for (int i = 0; i < s.count; ++i) {
    FinalEntry& e = s.entries[i];
    // The count rises for each leader, but only the first finds it 0 and sets net_winner.
    if (e.net == best_net && s.net_leaders++ == 0) s.net_winner = e.slot;
    e.bonus = e.rack_value <= 0;
    e.grand = e.bonus ? e.net + s.unplayed : e.net - e.rack_value;
    if (e.grand > best_grand) best_grand = e.grand;
  }
  for (int i = 0; i < s.count; ++i) {
    const FinalEntry& e = s.entries[i];
    if (e.grand == best_grand && s.grand_leaders++ == 0) s.winner = e.slot;
  }
  s.best_grand = s.count > 0 ? best_grand : 0;
  return s;
}

/*
 * Turns a game's final standing into its winners, for the hall of fame and for the log. Both
 * fame_entry and winners_text take their names from winning_slots, so the two agree on who won.
 * Slots count from 1, hence the - 1 at each look-up in game.slots.
 */
#include "rules/fame.h"

#include <string>

#include "platform/clock.h"

std::vector<int> winning_slots(const FinalStanding& standing) {
  std::vector<int> slots;
  if (standing.count == 0) return slots;
  if (!standing.tie()) {
    slots.push_back(standing.winner);
  } else if (standing.net_leaders == 1) {
    // The net leader is taken from all players, not just those tied on the grand score.
    slots.push_back(standing.net_winner);
  } else {
    // The net winner is the first of the net leaders; the others share its score.
    int best_net = 0;
    for (int i = 0; i < standing.count; ++i) {
      if (standing.entries[i].slot == standing.net_winner) best_net = standing.entries[i].net;
    }
    // Nets of 90, 120 and 120 in slots 1 to 3 give best_net 120 and winners 2 and 3.
    for (int i = 0; i < standing.count; ++i) {
      if (standing.entries[i].net == best_net) slots.push_back(standing.entries[i].slot);
    }
  }
  return slots;
}

FameEntry fame_entry(const GameRecord& game, int number, std::string_view dictionary, const LocalTime& date) {
  const FinalStanding standing = final_standing(game);
  FameEntry entry;
  entry.date = fame_date(date);
  entry.game = number;
  entry.dictionary = dictionary;
  for (int i = 0; i < standing.count; ++i) {
    const FinalEntry& e = standing.entries[i];
    entry.players.push_back({std::string(text_of(game.slots[e.slot - 1].name)), e.grand});
  }
  for (int slot : winning_slots(standing)) entry.winners.emplace_back(text_of(game.slots[slot - 1].name));
  return entry;
}

std::string winners_text(const GameRecord& game) {
  const std::vector<int> slots = winning_slots(final_standing(game));
  if (slots.empty()) return "no winner";
  std::string text;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) text += i + 1 == slots.size() ? " and " : ", ";
    text += text_of(game.slots[slots[i] - 1].name);
  }
  return text + (slots.size() == 1 ? " won" : " tied");
}

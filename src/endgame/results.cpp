#include "endgame/results.h"

#include <climits>
#include <cstdint>

#include "play/prompts.h"
#include "play/scoring.h"
#include "screen/ansi.h"
#include "visit.h"

namespace {

int rack_value(const char* rack) {
  int sum = 0;
  for (int i = 0; i < 7; ++i) sum += letter_value(rack[i]);
  return sum;
}

// Out: no player in the slot, not moved for more than three days, or has
// said that no word can be played.
bool slot_out(const Visit& v, const PlayerSlot& slot) {
  if (!slot_present(slot)) return true;
  if (slot.played_day < static_cast<std::uint16_t>(v.today - 3)) return true;
  return slot.can_play == 'N';
}

}  // namespace

char ask_can_play(Visit& v, int player) {
  erase_line(v, 1, 1);
  print(v, "All Letters Have Been Distributed, Can You Play A Word? <Y/N>");
  if (read_answer(v, 'y', 'n') == 'y') return 'Y';
  // Once said, never taken back: the player may still play later, but
  // counts as out for the end of the game.
  v.game.slots[player - 1].can_play = 'N';
  int out = 0;
  for (const PlayerSlot& slot : v.game.slots) out += slot_out(v, slot) ? 1 : 0;
  if (out == 4) {
    v.game.status = 'c';
    show_final_results(v);
    return 'N';
  }
  erase_line(v, 1, 1);
  print(v, "Other Players Need To Take There Turn ");
  read_plain_key(v);
  return 'N';
}

void show_final_results(Visit& v) {
  if (v.game.status != 'c') {
    erase_line(v, 1, 1);
    print(v, "This Game Is Not Completed");
    read_plain_key(v);
    return;
  }
  send_raw(v, ANSI_CLS);
  send_raw(v, ANSI_RED);

  // Net scores: the stored totals, which nothing here changes.
  int unplayed = 0;
  int best_net = INT_MIN;
  for (const PlayerSlot& slot : v.game.slots) {
    if (!slot_present(slot)) continue;
    print(v, "%s Total Score = %d\n", slot.name, slot.total_score);
    unplayed += rack_value(slot.rack);
    if (slot.total_score > best_net) best_net = slot.total_score;
  }
  int net_leaders = 0;
  const PlayerSlot* net_winner = nullptr;
  for (const PlayerSlot& slot : v.game.slots) {
    if (!slot_present(slot) || slot.total_score != best_net) continue;
    if (net_leaders++ == 0) net_winner = &slot;
  }

  // Grand scores exist only on this screen.
  send_raw(v, ANSI_GREEN);
  int grand[4] = {};
  int best_grand = INT_MIN;
  for (int k = 0; k < 4; ++k) {
    const PlayerSlot& slot = v.game.slots[k];
    if (!slot_present(slot)) continue;
    int own = rack_value(slot.rack);
    if (own > 0) {
      print_adjustment(v, Adjustment::deduction, slot.name, slot.rack);
      grand[k] = slot.total_score - own;
    } else {
      print_adjustment(v, Adjustment::bonus, slot.name, slot.rack);
      grand[k] = slot.total_score + unplayed;
    }
    if (grand[k] > best_grand) best_grand = grand[k];
  }
  int grand_leaders = 0;
  const PlayerSlot* winner = nullptr;
  for (int k = 0; k < 4; ++k) {
    if (!slot_present(v.game.slots[k]) || grand[k] != best_grand) continue;
    if (grand_leaders++ == 0) winner = &v.game.slots[k];
  }

  // A game without a single player (only a damaged record) has no verdict.
  if (grand_leaders > 1) {
    send_raw(v, ANSI_YELLOW);
    print(v, "\nA Tie Has Occured, Winner Determined By Net Score");
    send_raw(v, ANSI_MAGENTA);
    if (net_leaders == 1) print(v, "\n\n%s Has Won The Game ", net_winner->name);
    send_raw(v, ANSI_YELLOW);
    if (net_leaders > 1) print(v, "\nA Tie Has Occured With The Net Scores Also, Great Game!");
  } else if (winner != nullptr) {
    send_raw(v, ANSI_MAGENTA);
    print(v, "\n\n%s Has Won The Game, ", winner->name);
    print(v, "With A Grand Score Of %i", best_grand);
  }
  ansi_goto(v, "1", "1");
  read_plain_key(v);
}

void print_adjustment(Visit& v, Adjustment kind, const char* name, const char* rack) {
  if (kind == Adjustment::deduction) {
    print(v, "\nReducing %s's Score For Un-Played \"", name);
    send_raw(v, ANSI_CYAN);
    for (int i = 0; i < 7 && rack[i] != '\0'; ++i) {
      if (rack[i] != '0') print(v, "%c", rack[i]);
    }
    send_raw(v, ANSI_GREEN);
    print(v, "\" Tile(s)");
  } else {
    print(v, "\n\nAdding Total Sum Of Unplayed Tiles To %s's Score \nFor Playing All Tiles", name);
  }
}

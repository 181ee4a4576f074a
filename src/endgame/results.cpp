#include "endgame/results.h"

#include "rules/game_rules.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "visit.h"
#include "store/text.h"

char ask_can_play(Visit& v, int player) {
  Screen& s = v.screen;
  GameRecord& g = v.game.record;
  erase_line(s, 1, 1);
  print(s, "All Letters Have Been Distributed, Can You Play A Word? <Y/N>");
  if (read_choice(s, 'y', 'n') == 'y') return 'Y';
  // Once said, never taken back: the player may still play later, but
  // counts as out for the end of the game.
  g.slots[player - 1].can_play = 'N';
  if (all_out(g, game_today(v))) {
    // Another board's game is ended by its home board, which holds every
    // rack the final scores need; the answer goes there.
    if (v.game.is_copy()) {
      erase_line(s, 1, 1);
      print(s, "The Game's Home Board Ends It With Your Answer ");
      read_plain_key(s);
      return 'N';
    }
    g.status = 'c';
    show_final_results(v);
    return 'N';
  }
  erase_line(s, 1, 1);
  print(s, "Other Players Need To Take There Turn ");
  read_plain_key(s);
  return 'N';
}

void show_final_results(Visit& v) {
  Screen& s = v.screen;
  const GameRecord& g = v.game.record;
  if (g.status != 'c') {
    erase_line(s, 1, 1);
    print(s, "This Game Is Not Completed");
    read_plain_key(s);
    return;
  }
  const FinalStanding standing = final_standing(g);
  std::string names[4];
  for (int k = 0; k < 4; ++k) names[k] = safe_text(text_of(g.slots[k].name));
  auto name_of = [&](int slot) { return names[slot - 1].c_str(); };

  send_raw(s, ANSI_CLS);
  send_raw(s, ANSI_RED);
  // Net scores: the stored totals, which nothing here changes.
  for (int i = 0; i < standing.count; ++i) {
    const FinalEntry& e = standing.entries[i];
    print(s, "%s Total Score = %d\n", name_of(e.slot), e.net);
  }
  // Grand scores exist only on this screen.
  send_raw(s, ANSI_GREEN);
  for (int i = 0; i < standing.count; ++i) {
    const FinalEntry& e = standing.entries[i];
    print_adjustment(s, e.bonus ? Adjustment::bonus : Adjustment::deduction, name_of(e.slot),
                     g.slots[e.slot - 1].rack);
  }

  // A game without a single player (only a damaged record) has no verdict.
  if (standing.tie()) {
    send_raw(s, ANSI_YELLOW);
    print(s, "\nA Tie Has Occured, Winner Determined By Net Score");
    send_raw(s, ANSI_MAGENTA);
    if (standing.net_leaders == 1) print(s, "\n\n%s Has Won The Game ", name_of(standing.net_winner));
    send_raw(s, ANSI_YELLOW);
    if (standing.net_leaders > 1) print(s, "\nA Tie Has Occured With The Net Scores Also, Great Game!");
  } else if (standing.winner != 0) {
    send_raw(s, ANSI_MAGENTA);
    print(s, "\n\n%s Has Won The Game, ", name_of(standing.winner));
    print(s, "With A Grand Score Of %i", standing.best_grand);
  }
  ansi_goto(s, "1", "1");
  read_plain_key(s);
}

void print_adjustment(Screen& s, Adjustment kind, const char* name, const char* rack) {
  if (kind == Adjustment::deduction) {
    print(s, "\nReducing %s's Score For Un-Played \"", name);
    send_raw(s, ANSI_CYAN);
    for (int i = 0; i < 7 && rack[i] != '\0'; ++i) {
      if (rack[i] != '0') print(s, "%c", rack[i]);
    }
    send_raw(s, ANSI_GREEN);
    print(s, "\" Tile(s)");
  } else {
    print(s, "\n\nAdding Total Sum Of Unplayed Tiles To %s's Score \nFor Playing All Tiles", name);
  }
}

/*
 * Carries out the two turn menu choices that change a rack without laying a word. An exchange asks
 * for letters and a confirmation, stores the game and uses up the turn. A re-arrangement changes
 * the rack in memory and returns to the menu; the record is written later by the turn loop.
 */
#include "play/exchange.h"

#include <cstdio>
#include <string>

#include "endgame/view_menu.h"
#include "rules/bag.h"
#include "rules/rack.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "screen/prompts.h"
#include "store/catalogue.h"
#include "store/history_entries.h"
#include "visit.h"

int exchange_tiles(Visit& v, int player) {
  Screen& s = v.screen;
  GameRecord& g = v.game.record;
  erase_line(s, 1, 1);
  print(s, "What Tiles Do You Want To Exchange? \"       \"");
  send_raw(s, ANSI_CYAN);
  // The question and its opening quote fill 37 columns, so typing starts on the first blank
  // between the quotes.
  ansi_goto(s, "38", "1");

  // Up to seven letters; the seventh ends the input at once.
  char taken[8];
  int count = read_letters(s, taken, 7);

  yellow_prompt_line(s);
  print(s, "Exchange The Tiles \"");
  send_raw(s, ANSI_CYAN);
  print(s, "%s", taken);
  send_raw(s, ANSI_YELLOW);
  print(s, "\" <Y/N>? ");
  // Declining leaves before the record is touched, and turn_menu() then offers the choices again.
  if (read_choice(s, 'y', 'n') == 'n') return -1;

  // The move is used up with this write, so a caller who hangs up after it
  // can never exchange a second time on the same day.
  const int returned = exchange_tiles_of(g, player, taken, count, game_today(v));
  write_game(v, exchange_history_entry(caller_name(v), v.turn.date));
  log_event(v, "exchanged " + std::to_string(returned) + " tiles in game " +
                   std::to_string(v.game.number()));

  remove_number(v.catalogue.your_turn, static_cast<std::int16_t>(v.game.number()));
  sort_numbers(v.catalogue.your_turn);

  show_game_screen(v, player);
  game_view_menu(v);
  return 0;
}

void rearrange_tiles(Visit& v, int player) {
  Screen& s = v.screen;
  char* rack = v.game.record.slots[player - 1].rack;
  // Places not typed stay '0': after three letters, reorder_rack() gets those three and four '0's.
  char wanted[7] = {'0', '0', '0', '0', '0', '0', '0'};
  erase_line(s, 1, 1);
  print(s, "What Order Would You Like Your Tiles In? \"");
  print(s, "       \"");
  // Eight steps back pass the closing quote and the seven blanks.
  print(s, "%c%c%c%c%c%c%c%c", 8, 8, 8, 8, 8, 8, 8, 8);
  send_raw(s, ANSI_CYAN);

  int count = 0;
  for (;;) {
    int key = fold_upper(read_plain_key(s));
    if (key == kEnter) break;
    if (key == kBackspace) {
      if (count > 0) {
        wanted[--count] = '0';
        print(s, "%c %c", 8, 8);
      }
    } else if (key >= 'A' && key <= 'Z' && count < 7) {
      wanted[count++] = static_cast<char>(key);
      print(s, "%c", key);
    }
  }

  reorder_rack(rack, wanted);
  show_rack(s, v.game.record, player);
  ansi_goto(s, "1", "1");
  send_raw(s, BLANK_74);
}

#include "play/exchange.h"

#include <cstdio>
#include <string>
#include <utility>

#include "endgame/view_menu.h"
#include "lobby/catalogue.h"
#include "play/prompts.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "store/bag.h"
#include "store/game_files.h"
#include "visit.h"

int exchange_tiles(Visit& v, int player, std::string& name) {
  PlayerSlot& slot = v.game.slots[player - 1];
  erase_line(v, 1, 1);
  print(v, "What Tiles Do You Want To Exchange? \"       \"");
  send_raw(v, ANSI_CYAN);
  ansi_goto(v, "38", "1");

  // Up to seven letters; the seventh ends the input at once.
  char taken[8];
  int count = read_letters(v, taken, 7);

  yellow_prompt_line(v);
  print(v, "Exchange The Tiles \"");
  send_raw(v, ANSI_CYAN);
  print(v, "%s", taken);
  send_raw(v, ANSI_YELLOW);
  print(v, "\" <Y/N>? ");
  if (read_answer(v, 'y', 'n') == 'n') return -1;

  take_exchanged_tiles(slot.rack, taken, count, [&](char tile) { return_tile(v, tile); });

  // The move is used up with this write, so a caller who hangs up after it
  // can never exchange a second time on the same day.
  slot.played_day = v.today;
  char entry[128];
  std::snprintf(entry, sizeof entry, "\n\n%s Exchanged Tiles On %d/%d/%d  (Lost Turn)\n",
                std::string(text_of(v.caller.name)).c_str(), v.turn_date.month, v.turn_date.day, v.turn_date.year);
  write_game(v, name, entry);
  if (name.size() >= 11) name.replace(8, 3, "DAT");

  int number = game_number_of(name);
  remove_number(v.catalogue.your_turn, static_cast<std::int16_t>(number));
  sort_numbers(v.catalogue.your_turn);

  show_game_screen(v, player);
  game_view_menu(v, name);
  return 0;
}

void rearrange_tiles(Visit& v, int player) {
  char* rack = v.game.slots[player - 1].rack;
  char wanted[7] = {'0', '0', '0', '0', '0', '0', '0'};
  erase_line(v, 1, 1);
  print(v, "What Order Would You Like Your Tiles In? \"");
  print(v, "       \"");
  print(v, "%c%c%c%c%c%c%c%c", 8, 8, 8, 8, 8, 8, 8, 8);
  send_raw(v, ANSI_CYAN);

  int count = 0;
  for (;;) {
    int key = fold_upper(read_plain_key(v));
    if (key == 13) break;
    if (key == 8) {
      if (count > 0) {
        wanted[--count] = '0';
        print(v, "%c %c", 8, 8);
      }
    } else if (key >= 'A' && key <= 'Z' && count < 7) {
      wanted[count++] = static_cast<char>(key);
      print(v, "%c", key);
    }
  }

  reorder_rack(rack, wanted);
  show_rack(v, player);
  ansi_goto(v, "1", "1");
  send_raw(v, BLANK_74);
}

void reorder_rack(char* rack, const char* wanted) {
  // Each position takes the first tile from there on that it wants; a
  // position nobody typed wants an empty one, so the gaps gather behind the
  // typed letters.
  for (int i = 0; i < 7; ++i) {
    for (int j = i; j < 7; ++j) {
      if (rack[j] == wanted[i]) std::swap(rack[i], rack[j]);
    }
  }
}

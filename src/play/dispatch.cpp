#include "play/dispatch.h"

#include <string>

#include "endgame/view_menu.h"
#include "play/exchange.h"
#include "play/prompts.h"
#include "play/turn.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "screen/splash.h"
#include "store/bag.h"
#include "visit.h"

namespace {

void draw_turn_menu(Visit& v) {
  ansi_goto(v, "39", "16");
  menu_choice(v, "P", "lay Word  ");
  menu_choice(v, "R", "e-Arrange Tiles");

  ansi_goto(v, "39", "17");
  menu_choice(v, "E", "xchange Tiles ");
  send_raw(v, ANSI_GREEN);
  print(v, "(");
  send_raw(v, ANSI_RED);
  print(v, "Lose Turn");
  send_raw(v, ANSI_GREEN);
  print(v, ")");

  ansi_goto(v, "39", "18");
  menu_choice(v, "H", "elp");
  // History's hot key is its second letter.
  ansi_goto(v, "45", "18");
  send_raw(v, ANSI_CYAN);
  print(v, "H");
  menu_choice(v, "i", "story  ");
  menu_choice(v, "Q", "uit");

  menu_prompt(v, "Choice: (P,R,E,H,I,Q)? ");
}

}  // namespace

void dispatch_game(Visit& v, std::string& name) {
  v.player_index = 0;
  // The highest slot that holds the caller and may move today plays.
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = v.game.slots[k - 1];
    if (text_of(slot.name) == text_of(v.caller.name) && slot.played_day < v.today) {
      v.player_index = static_cast<std::int16_t>(k);
    }
  }
  if (v.player_index >= 1 && v.player_index <= 4) {
    // The rack is refilled when a turn begins, not when a play ends.
    draw_tiles(v, v.game.slots[v.player_index - 1].rack);
    play_turn(v, name, v.player_index);
    return;
  }
  show_game_screen(v, 0);
  game_view_menu(v, name);
}

char turn_menu(Visit& v, int player, std::string& name) {
  for (;;) {
    draw_turn_menu(v);
    switch (fold_lower(read_plain_key(v))) {
      case 'p':
        return 'k';
      case 'q':
        return 'q';
      case 'e':
        if (exchange_tiles(v, player, name) == 0) {
          v.game.slots[player - 1].played_day = v.today;
          return 'q';
        }
        break;
      case 'r':
        rearrange_tiles(v, player);
        break;
      case 'h':
        show_help(v);
        show_game_screen(v, player);
        break;
      case 'i':
        show_history(v, name);
        show_game_screen(v, player);
        break;
      default:
        break;
    }
  }
}

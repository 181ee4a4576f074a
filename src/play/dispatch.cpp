#include "play/dispatch.h"

#include <string>
#include <string_view>

#include "endgame/view_menu.h"
#include "play/turn.h"
#include "rules/bag.h"
#include "rules/game_rules.h"
#include "visit.h"

void dispatch_game(Visit& v) {
  GameRecord& g = v.game.record;
  v.turn.player_index = static_cast<std::int16_t>(moving_slot(g, caller_name(v), game_today(v)));
  const int player = v.turn.player_index;
  if (player >= 1 && player <= 4) {
    // The rack is refilled when a turn begins, not when a play ends. A draw
    // that changed the rack is stored at once, before the turn is shown, so
    // a visit that ends any way (a hang-up, a clash, a quit) keeps the same
    // tiles: hanging up cannot fish for a better rack.
    char* rack = g.slots[player - 1].rack;
    const std::string before(rack, 7);
    // In another board's league game tiles are drawn by its home board only
    // (the copy comes with the rack filled).
    const bool empty = v.game.is_copy()
                           ? tiles_in_bag(g) == 0
                           : draw_tiles(g.bag, rack, *v.random, static_cast<std::uint32_t>(v.clock->now()));
    v.turn.bag_empty = empty ? 1 : 0;
    if (before != std::string_view(rack, 7)) write_game(v);
    play_turn(v, player);
    return;
  }
  show_game_screen(v, 0);
  game_view_menu(v);
}

#include "play/turn.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "endgame/results.h"
#include "endgame/view_menu.h"
#include "lobby/catalogue.h"
#include "play/dispatch.h"
#include "play/prompts.h"
#include "play/word_entry.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "store/game_files.h"
#include "visit.h"

namespace {

// Makes the accepted play part of the game. The history entry travels with
// the record's write, so it is appended only once the record is stored.
void commit_play(Visit& v, std::string& name, int player, const char* word) {
  PlayerSlot& slot = v.game.slots[player - 1];
  std::memcpy(v.game.board, v.working_board, kBoardCells);
  v.game.board[kBoardCells] = '\0';

  std::string caller(text_of(v.caller.name));
  char text[160];
  std::snprintf(text, sizeof text, "\n\n%s ", caller.c_str());
  std::string entry = text;
  std::snprintf(text, sizeof text, "Played %s On %d/%d/%d \n", word, v.turn_date.month,
                v.turn_date.day, v.turn_date.year);
  entry += text;

  set_text(slot.last_word, word);
  std::memcpy(slot.rack, v.working_rack, 7);
  slot.rack[7] = '\0';
  slot.played_day = v.today;
  slot.total_score = static_cast<std::int16_t>(slot.total_score + slot.last_points);

  std::snprintf(text, sizeof text, "For %d Points.  Total Score = %d", slot.last_points,
                slot.total_score);
  entry += text;
  v.game.last_activity = v.today;
  write_game(v, name, entry);
  if (name.size() >= 11) name.replace(8, 3, "DAT");

  show_game_screen(v, player);
  game_view_menu(v, name);
  remove_number(v.catalogue.your_turn, static_cast<std::int16_t>(game_number_of(name)));
}

}  // namespace

void play_turn(Visit& v, std::string& name, int player) {
  v.turn_date = v.clock->local(v.clock->now());
  PlayerSlot& slot = v.game.slots[player - 1];

  for (;;) {
    show_game_screen(v, player);
    if (v.bag_empty == 1) {
      char answer = ask_can_play(v, player);
      write_game(v, name);
      if (answer == 'N') return;
    }
    if (turn_menu(v, player, name) == 'q') {
      write_game(v, name);
      return;
    }

    // A refused or declined attempt never leaves its score in the record.
    std::int16_t remembered = slot.last_points;
    char word[16] = {};
    if (enter_word(v, word) != 0) {
      slot.last_points = remembered;
      char answer;
      do {
        yellow_prompt_line(v);
        print(v, "Do you want to try again?  <Y/N> ");
        answer = fold_lower(read_plain_key(v));
      } while (answer != 'y' && answer != 'n');
      if (answer == 'n') {
        write_game(v, name);
        return;
      }
      continue;
    }

    yellow_prompt_line(v);
    print(v, "Is This What You Want %s  <Y/N>", std::string(text_of(v.caller.name)).c_str());
    if (fold_lower(read_plain_key(v)) != 'y') {
      slot.last_points = remembered;
      continue;
    }
    commit_play(v, name, player, word);
    return;
  }
}

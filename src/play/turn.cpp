/*
 * Runs one player's turn from the game screen to a stored play, an exchange or a quit. play_turn()
 * loops over the menu, word entry and a last confirmation; a refused or declined play starts the
 * loop again. Until commit_play() runs, the attempt lives in v.turn as a working board, a working
 * rack and points, and the record's board and score stay as they were.
 */
#include "play/turn.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "endgame/results.h"
#include "endgame/view_menu.h"
#include "play/exchange.h"
#include "play/word_entry.h"
#include "rules/fame.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "screen/splash.h"
#include "store/catalogue.h"
#include "store/history_entries.h"
#include "visit.h"

namespace {

// Each label is split into its hot key and the rest, so "P" and "lay Word" read as one.
void draw_turn_menu(Screen& s) {
  ansi_goto(s, "39", "16");
  menu_choice(s, "P", "lay Word  ");
  menu_choice(s, "R", "e-Arrange Tiles");

  ansi_goto(s, "39", "17");
  menu_choice(s, "E", "xchange Tiles ");
  send_raw(s, ANSI_GREEN);
  print(s, "(");
  send_raw(s, ANSI_RED);
  print(s, "Lose Turn");
  send_raw(s, ANSI_GREEN);
  print(s, ")");

  ansi_goto(s, "39", "18");
  menu_choice(s, "H", "elp");
  // History's hot key is its second letter.
  ansi_goto(s, "45", "18");
  send_raw(s, ANSI_CYAN);
  print(s, "H");
  menu_choice(s, "i", "story  ");
  menu_choice(s, "Q", "uit");

  menu_prompt(s, "Choice: (P,R,E,H,I,Q)? ");
}

// Makes the accepted play part of the game. The history entry travels with
// the record's write, so it is appended only once the record is stored.
void commit_play(Visit& v, int player, const char* word) {
  GameRecord& g = v.game.record;
  PlayerSlot& slot = g.slots[player - 1];
  // Board and rack come from the working copies that word entry filled, so this may run only after
  // enter_word() has returned 0.
  std::memcpy(g.board, v.turn.working_board, kBoardCells);
  g.board[kBoardCells] = '\0';
  set_text(slot.last_word, word);
  std::memcpy(slot.rack, v.turn.working_rack, 7);
  slot.rack[7] = '\0';
  slot.played_day = game_today(v);
  slot.last_points = v.turn.points;
  // Needs last_points set just above: a total of 120 and a play of 18 give 138.
  slot.total_score = static_cast<std::int16_t>(slot.total_score + slot.last_points);
  g.last_activity = game_today(v);
  // Comes after all the slot's changes, since the write stores the record and the entry quotes
  // both scores.
  write_game(v, play_history_entry(caller_name(v), word, v.turn.date, slot.last_points, slot.total_score));
  log_event(v, "played " + std::string(word) + " in game " + std::to_string(v.game.number()) + " for " +
                   std::to_string(slot.last_points) + " points");

  show_game_screen(v, player);
  game_view_menu(v);
  remove_number(v.catalogue.your_turn, static_cast<std::int16_t>(v.game.number()));
}

// A game this turn completed, once stored, goes into the hall of fame.
void enter_hall_of_fame(Visit& v) {
  const GameRecord& g = v.game.record;
  std::string why;
  const FameEntry entry = fame_entry(g, v.game.number(), text_of(v.config.dictionaries[g.dictionary - 1].description),
                                     v.turn.date);
  // A failed append is noted and the turn goes on; the completion is logged either way.
  if (!append_fame(entry, &why)) note_problem(v, why);
  log_event(v, "game " + std::to_string(v.game.number()) + " completed: " + winners_text(g));
}

}  // namespace

char turn_menu(Visit& v, int player) {
  Screen& s = v.screen;
  for (;;) {
    draw_turn_menu(s);
    switch (fold_lower(read_plain_key(s))) {
      case 'p':
        return 'k';
      case 'q':
        return 'q';
      case 'e':
        // A declined exchange gives -1 and falls back to the menu, with the turn still open.
        if (exchange_tiles(v, player) == 0) {
          // Reaches storage through the write play_turn() makes on 'q'.
          v.game.record.slots[player - 1].played_day = game_today(v);
          return 'q';
        }
        break;
      case 'r':
        rearrange_tiles(v, player);
        break;
      case 'h':
        note_problem(v, show_help(s));
        show_game_screen(v, player);
        break;
      case 'i':
        show_history(v);
        show_game_screen(v, player);
        break;
      default:
        break;
    }
  }
}

void play_turn(Visit& v, int player) {
  Screen& s = v.screen;
  // Set once for the turn, so the history and hall of fame entries made in it carry the same date.
  v.turn.date = v.clock->local(v.clock->now());

  for (;;) {
    show_game_screen(v, player);
    if (v.turn.bag_empty == 1) {
      // Remembered before the question so that only a change to 'c' in this pass makes a hall of
      // fame entry; a game already completed gets no second one.
      const bool was_completed = v.game.record.status == 'c';
      char answer = ask_can_play(v, player);
      write_game(v);
      if (!was_completed && v.game.record.status == 'c') enter_hall_of_fame(v);
      // The record was stored just above, so this exit needs no write of its own.
      if (answer == 'N') return;
    }
    if (turn_menu(v, player) == 'q') {
      write_game(v);
      return;
    }

    // The play's score is the turn's until the play is committed: a refused
    // or declined attempt leaves the record as it was.
    v.turn.points = 0;
    // Room for 15 letters and the NUL, cleared on each attempt.
    char word[16] = {};
    if (enter_word(v, word) != 0) {
      char answer;
      do {
        yellow_prompt_line(s);
        print(s, "Do you want to try again?  <Y/N> ");
        answer = fold_lower(read_plain_key(s));
      } while (answer != 'y' && answer != 'n');
      if (answer == 'n') {
        write_game(v);
        return;
      }
      continue;
    }

    yellow_prompt_line(s);
    // The name is printed by its length, so it needs no NUL at its end.
    print(s, "Is This What You Want %.*s  <Y/N>", static_cast<int>(caller_name(v).size()), caller_name(v).data());
    // Any key but Y counts as no. The next attempt overwrites the working board, rack and points,
    // so nothing has to be taken back.
    if (fold_lower(read_plain_key(s)) != 'y') continue;
    commit_play(v, player, word);
    return;
  }
}

// The state of one visit, in one place, and the few steps every screen flow
// shares (the game screen with the sysop's status box; storing the current
// game or telling the caller why it was not stored).
//
// Start-up fills the configuration, the caller, the art, drop_kind and today,
// which stay read-only afterwards. The catalogue lives for the visit. Exactly
// one game is current at a time, owned by the store (v.game). A turn adds the
// moving slot and the working board, rack and score.
//
// The platform seams (terminal, console, clock, random numbers) are pointers
// so a test can hand in its scripted ones; reset() clears every record.
//
// Layers: this header uses platform/, store/, rules/ and screen/, and is
// used by lobby/, play/, endgame/ and startup/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "screen/screen.h"
#include "store/caller.h"
#include "store/catalogue.h"
#include "store/config.h"
#include "store/game_store.h"
#include "store/settings.h"

// Thrown when the current game could not be stored (changed on another node
// meanwhile, or a file that could not be written). The message has been
// shown; the main loop catches it and shows the main menu again.
struct GameChanged {};

// The working state of one turn, valid from the dispatch to the next one.
struct Turn {
  std::int16_t player_index = 0;  // the moving slot, 1 to 4; 0 when none
  char working_board[226] = {};
  char working_rack[8] = {};
  // The score of the play being checked; it reaches the slot only when the
  // play is committed.
  std::int16_t points = 0;
  std::int16_t bag_empty = 0;
  // The system date read when the turn began; the turn's history lines use it.
  LocalTime date{};
};

struct Visit {
  Screen screen;
  LocalConsole* console = nullptr;
  Clock* clock = nullptr;
  Random* random = nullptr;
  // The path the program was started with (for its "Last Modified" date).
  std::string program_path;

  char drop_kind = 0;
  std::uint16_t today = 0;
  DoorConfig config{};
  Settings settings{};
  CallerInfo caller{};
  GameCatalogue catalogue{};
  CurrentGame game;
  Turn turn;

  // Clears every record, keeping the platform seams.
  void reset();
};

// The caller's name as text.
std::string_view caller_name(const Visit& v);
// The day the current game's day rules count by (one move a day, the
// three-day rule): today, or in a copy of another board's league game the
// home board's today, which decides them (CurrentGame::home_days_ahead).
std::uint16_t game_today(const Visit& v);
// Where the caller came in, for the sysop: "node 3", the port, or "local".
std::string caller_place(const Visit& v);
// One line in the sysop's log (VORMELIN.LOG) about this visit.
void log_event(Visit& v, std::string_view event);
// A problem for the sysop (a file that could not be written, a missing
// word list): a note on the local console and a line in the sysop's log.
// Nothing for an empty reason.
void note_problem(Visit& v, const std::string& reason);

// The game screen of the current game (player 0: no rack), then the sysop's
// status box on the local console.
void show_game_screen(Visit& v, int player);

// Stores the current game (and appends `history_entry` to its history once
// it is stored). When it cannot be stored, the caller is told on row 1
// ("This Game Was Changed On Another Node, Please Select It Again " or
// "Unable To Save The Game, Please Tell The Sysop "), a key is read, and
// GameChanged unwinds to the main menu.
void write_game(Visit& v, std::string_view history_entry = {});
// Deletes the current game with its history file, or, when it cannot,
// tells the caller as write_game() does.
void delete_game(Visit& v);

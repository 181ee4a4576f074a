// The state of one visit, in one place.
//
// Start-up fills the configuration, the caller, the art, drop_kind and today,
// which stay read-only afterwards. The catalogue lives for the visit. Exactly
// one game record is held at a time; reading a game file replaces it whole.
// A turn adds player_index and the working board and rack.
//
// The platform seams (terminal, console, clock, random numbers) are pointers
// so a test can hand in its scripted ones; reset() clears every record.
#pragma once

#include <cstdint>
#include <string>

#include "lobby/catalogue.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "screen/art.h"
#include "startup/config.h"
#include "startup/drop_file.h"
#include "store/record.h"

// Thrown when a game file turned out to have been changed by a visit on
// another node since this visit read it. The message has been shown; the main
// loop catches it and shows the main menu again.
struct GameChanged {};

struct Visit {
  Terminal* term = nullptr;
  LocalConsole* console = nullptr;
  Clock* clock = nullptr;
  Random* random = nullptr;
  // The path the program was started with (for its "Last Modified" date).
  std::string program_path;

  char drop_kind = 0;
  std::uint16_t today = 0;
  DoorConfig config{};
  CallerInfo caller{};
  ArtBuffers art{};
  GameCatalogue catalogue{};

  // The current game record, and the bytes its file held when it was read
  // (or last written by this visit), against which every write checks that no
  // other node changed the game meanwhile.
  GameRecord game{};
  RecordBytes game_as_read{};
  bool game_loaded = false;

  // The turn's working state.
  std::int16_t player_index = 0;
  char working_board[226] = {};
  char working_rack[8] = {};
  std::int16_t bag_empty = 0;
  // The system date read when the turn began; the turn's history lines use it.
  LocalTime turn_date{};

  // Clears every record, keeping the platform seams.
  void reset() {
    Visit fresh;
    fresh.term = term;
    fresh.console = console;
    fresh.clock = clock;
    fresh.random = random;
    fresh.program_path = program_path;
    *this = fresh;
  }
};

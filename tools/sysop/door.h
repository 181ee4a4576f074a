// The door directory as the sysop's tool sees it: the configuration through
// the door's own reader, and every game file through the door's store and
// rules, summed up for the listings and the bulletin.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dates.h"
#include "platform/terminal.h"
#include "store/config.h"
#include "store/game_store.h"
#include "store/record.h"

// One run of the tool: when it runs and where it writes. `out` and `err`
// take text for the sysop's terminal (the tool shows them through
// terminal_text()); `raw`, when set, takes what goes out as it is (JSON,
// which escapes for itself, and the caller's screen of show --ansi).
struct SysopRun {
  LocalTime now;             // the local date and time of the run
  std::uint16_t today = 0;   // its day number
  std::ostream& out;
  std::ostream& err;
  std::ostream* raw = nullptr;

  std::ostream& raw_out() const { return raw != nullptr ? *raw : out; }
};

// A terminal that keeps what is written to it: the tool draws the door's
// screens into one. It has no caller, so waiting for a key ends at once.
class CaptureTerminal : public Terminal {
 public:
  const std::string& bytes() const { return bytes_; }
  int read_key() override { throw EndVisit{EndReason::hang_up}; }
  bool key_waiting() override { return false; }
  void sleep_ms(int) override {}

 protected:
  void put_bytes(std::string_view bytes) override { bytes_ += bytes; }
  std::int64_t monotonic_ms() override { return 0; }

 private:
  std::string bytes_;
};

struct DoorConfigView {
  bool found = false;  // vormel.cfg is there
  DoorConfig config{};
  std::vector<std::string> notes;  // the door's notes on it, for the sysop
};
// Reads vormel.cfg with the door's reader.
DoorConfigView load_config();
// The description of dictionary `number` (1 to 5), or "dictionary N (not in
// vormel.cfg)".
std::string dictionary_text(const DoorConfig& config, int number);

struct PlayerSummary {
  int slot = 0;
  std::string name;
  int score = 0;
  std::uint16_t played_day = 0;
  CalendarDay last_move;
  bool may_move = false;  // in a game in progress: may move today
  // Has played or exchanged in this game. A game's start gives every seat
  // the day before as its last move, so only the seat's last word, its
  // score and the game's history tell a player who has not moved yet.
  bool moved = false;
};

struct GameSummary {
  int number = 0;
  ReadOutcome outcome = ReadOutcome::ok;
  std::string damage;  // why it is damaged
  GameRecord record{};
  std::vector<PlayerSummary> players;
  CalendarDay last_activity;
  int days_idle = 0;
  // The first day on which the start-up clean-up deletes it.
  std::uint16_t purge_day = 0;
  CalendarDay purge;
  std::string dictionary;

  // "waiting", "in progress", "completed" or "damaged".
  std::string status_text() const;
};

// Every game file of the directory, in number order.
std::vector<GameSummary> summarize_games(const DoorConfig& config, const SysopRun& run);
GameSummary summarize_game(int number, const DoorConfig& config, const SysopRun& run);

// A game's number from the command line: 1 to 999.
bool game_number_ok(int number);

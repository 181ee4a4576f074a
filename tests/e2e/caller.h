// A caller of the door for whole-visit tests: the real binary in a pty, in a
// shared door directory, on a day of the test's choosing.
//
// Each visit runs with the door's clock frozen at the given moment (UTC,
// through VORMELIN_CLOCK, which the shipped static door honours), so the day number, the dates in the history file and the seed of the
// tile draws are those of that moment, and a run that crosses midnight sees
// the same day throughout. Each caller has a drop file of its own
// (DROP_<name>.SYS), so several callers can be on at once.
//
//   Caller a(dir, "ALICE SMITH", "2026-03-02 12:00:00");
//   a.to_main_menu();
//   a.type("c"); a.see("Create A New Game <Y/N> ");
//   ...
//   a.leave();
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/pty_runner.h"
#include "store/record.h"

// The prompts of the three menus a caller moves between.
inline constexpr char kMainMenu[] = "Choice: (CSHQ)?";
inline constexpr char kTurnMenu[] = "Choice: (P,R,E,H,I,Q)? ";
inline constexpr char kGameViewMenu[] = "Choice: (H,W,Q)? ";

// The environment that runs the door with its clock frozen at `when` (UTC,
// "YYYY-MM-DD hh:mm:ss"): VORMELIN_CLOCK, and TZ=UTC.
std::vector<std::pair<std::string, std::string>> frozen_clock(const std::string& when);

// The drop file of a caller and the door's arguments that name it.
std::string drop_file_name(std::string_view caller);
std::vector<std::string> door_args(std::string_view caller);

class Caller {
 public:
  // Writes the caller's DOOR.SYS-layout drop file (the standard one, or
  // `drop_file` when given) and starts the door on it.
  Caller(const DoorDir& dir, std::string name, std::string when, const std::string& drop_file = {});
  const std::string& name() const { return name_; }

  // Waits for the text after what was last seen; a miss is a test failure
  // that shows the end of what the caller saw.
  bool see(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(8));
  void type(std::string_view keys) { door_->send(keys); }
  // Everything seen since the last call of mark().
  std::string since_mark() const { return door_->output().substr(mark_); }
  void mark() { mark_ = door_->output().size(); }

  // Title screen (y) and splash (a key), up to the main menu's prompt.
  bool to_main_menu();
  // From the main menu: picks Select and types the game's number; with a
  // prompt, also waits for it (the game's first screen).
  bool open_game(int number, std::string_view first_prompt = {});
  // From the turn menu: Play Word, the word (confirmed), the column, the row
  // keys ("8", "1\r", "12") and the direction, each after its prompt.
  bool place_word(std::string_view word, char column, std::string_view row_keys, char direction);
  // From the turn menu: Exchange Tiles with these letters ("" passes),
  // confirmed with y.
  bool exchange(std::string_view letters);
  // After a refusal shown with this message: a key, then "try again" (y),
  // back at the turn menu.
  bool try_again_after(std::string_view message);
  // Confirms the placed word (y) and waits for the game view menu.
  bool confirm_play();
  // From the game view menu: the results (w), each of `lines` seen in
  // turn, then a key back to the game view menu.
  bool see_results(const std::vector<std::string>& lines);
  // From the game view menu, back to the main menu.
  bool close_game();
  // Quits from the main menu with an empty comment; true when the door ended
  // with status 0.
  bool leave();

  PtyRunner& door() { return *door_; }

 private:
  std::string name_;
  std::unique_ptr<PtyRunner> door_;
  std::size_t mark_ = 0;
};

// Game files in the door directory, found in whatever case the door used.
std::string game_path(const DoorDir& dir, std::string_view name);
bool read_record(const DoorDir& dir, std::string_view name, GameRecord& out);
void write_record(const DoorDir& dir, std::string_view name, const GameRecord& record);
std::string read_file(const DoorDir& dir, std::string_view name);

// The day number of a date, as the door counts days.
std::uint16_t day_of(int year, int month, int day);

// Puts a slot's rack back into the bag and deals it `letters` from the bag,
// so the next turn starts with a known rack. False when the bag lacks one.
bool deal(GameRecord& g, int slot, std::string_view letters);
// Tiles on the board, on the present players' racks and in the bag.
int tiles_in_play(const GameRecord& g);

// How many times `needle` occurs in `text`.
int occurrences(std::string_view text, std::string_view needle);

// A caller of the door for whole-visit tests: the real binary in a pty, in a
// shared door directory, on a day of the test's choosing.
//
// Each visit runs under libfaketime with the clock frozen at the given moment
// (UTC), so the day number, the dates in the history file and the seed of the
// tile draws are those of that moment.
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

#include "e2e/pty_runner.h"
#include "store/record.h"

// The path of libfaketime, or empty when it is not installed.
std::string faketime_library();

class Caller {
 public:
  // Writes DOOR.SYS naming the caller and starts `vormelin -D DOOR.SYS`.
  Caller(const DoorDir& dir, std::string name, std::string when);

  // Waits for the text after what was last seen; a miss is a test failure
  // that shows the end of what the caller saw.
  bool see(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(8));
  void type(std::string_view keys) { door_->send(keys); }
  // Everything seen since the last call of mark().
  std::string since_mark() const { return door_->output().substr(mark_); }
  void mark() { mark_ = door_->output().size(); }

  // Title screen (y) and splash (a key), up to the main menu's prompt.
  bool to_main_menu();
  // From the main menu: picks Select and types the game's number.
  bool open_game(int number);
  // From the turn menu: Play Word, the word (confirmed), the column, the row
  // keys ("8", "1\r", "12") and the direction, each after its prompt.
  bool place_word(std::string_view word, char column, std::string_view row_keys, char direction);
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

/*
 * Drives one scripted visit to the door and prepares or inspects the game files around it. The
 * visit steps share one pattern: wait for a prompt through see(), type the answer, and return
 * false at the first prompt that does not come. Since each step starts from the screen the
 * previous one ended on, they must be called in menu order. The free functions work on the door
 * directory and on game records in memory, so a test can set up a game, store it and check the
 * result.
 */
#include "e2e/caller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "startup/startup.h"
#include "support/records.h"

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> frozen_clock(const std::string& when) {
  // The door reads the moment in its local time zone; with TZ=UTC the day
  // numbers, the history dates and the tile draws' seed are those of the
  // UTC moment the tests name.
  return {{"VORMELIN_CLOCK", when}, {"TZ", "UTC"}};
}

std::string drop_file_name(std::string_view caller) { return "DROP_" + std::string(caller) + ".SYS"; }

std::vector<std::string> door_args(std::string_view caller) { return {"-D", drop_file_name(caller)}; }

Caller::Caller(const DoorDir& dir, std::string name, std::string when, const std::string& drop_file)
    : name_(std::move(name)) {
  // The drop file must be on disk before the door starts, because the door's arguments name it.
  dir.write(drop_file_name(name_), drop_file.empty() ? door_sys(name_) : drop_file);
  door_ = std::make_unique<PtyRunner>(dir.path(), door_args(name_), frozen_clock(when));
}

bool Caller::see(std::string_view text, std::chrono::milliseconds timeout) {
  if (door_->wait_for(text, timeout)) return true;
  const std::string& out = door_->output();
  // Only the last 1500 bytes go into the failure message; shorter output is shown whole.
  std::string tail = out.size() > 1500 ? out.substr(out.size() - 1500) : out;
  ADD_FAILURE() << name_ << " did not see \"" << text << "\"; the last bytes were:\n" << tail;
  return false;
}

bool Caller::to_main_menu() {
  if (!see("Continue?  <Y/N>")) return false;
  // The splash takes the waiting key at the end of its first flicker cycle.
  type("y ");
  return see(kMainMenu);
}

bool Caller::open_game(int number, std::string_view first_prompt) {
  type("s");
  if (!see("Enter Game Number :")) return false;
  type(std::to_string(number) + "\r");
  // Without a prompt this returns true as soon as the number is typed, so the caller must wait for
  // the next screen itself.
  return first_prompt.empty() || see(first_prompt);
}

bool Caller::place_word(std::string_view word, char column, std::string_view row_keys,
                        char direction) {
  type("p");
  if (!see("Your Word? \"")) return false;
  type(std::string(word) + "\r");
  if (!see("Do you want to play the word \"")) return false;
  type("y");
  if (!see("Input Location Across <A..O> :")) return false;
  type(std::string(1, column));
  if (!see("Input Location Down <1..15> :")) return false;
  // The row keys go out exactly as given, so a Return, where one is needed, must be part of them.
  type(row_keys);
  if (!see("Input Directon <A>cross <D>own :")) return false;
  type(std::string(1, direction));
  // True means only that the keys were sent. The door's verdict is still to come, and
  // confirm_play() or try_again_after() waits for it.
  return true;
}

bool Caller::exchange(std::string_view letters) {
  type("e");
  if (!see("What Tiles Do You Want To Exchange? \"")) return false;
  type(std::string(letters) + "\r");
  if (!see("\" <Y/N>? ")) return false;
  type("y");
  return true;
}

bool Caller::try_again_after(std::string_view message) {
  if (!see(message)) return false;
  type(" ");
  if (!see("Do you want to try again?  <Y/N> ")) return false;
  type("y");
  return see(kTurnMenu);
}

bool Caller::confirm_play() {
  if (!see("Is This What You Want " + name_ + "  <Y/N>")) return false;
  type("y");
  return see(kGameViewMenu);
}

bool Caller::see_results(const std::vector<std::string>& lines) {
  type("w");
  for (const std::string& line : lines) {
    if (!see(line)) return false;
  }
  type(" ");
  return see(kGameViewMenu);
}

bool Caller::close_game() {
  type("q");
  return see(kMainMenu);
}

bool Caller::leave() {
  type("q");
  if (!see("Now Beta Testing, Please make a comment on any bugs found")) return false;
  type("\r");
  if (!see("Thank You " + name_)) return false;
  ExitInfo e = door_->wait_exit();
  EXPECT_TRUE(e.exited && e.code == 0) << name_ << "'s visit did not end with status 0";
  return e.exited && e.code == 0;
}

std::string game_path(const DoorDir& dir, std::string_view name) {
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string n = entry.path().filename().string();
    // Equal lengths are required first, since comparing n.size() characters alone would also
    // accept a file name that is merely a prefix of the wanted one.
    if (n.size() == name.size() && strncasecmp(n.c_str(), std::string(name).c_str(), n.size()) == 0)
      return entry.path().string();
  }
  return {};
}

std::string read_file(const DoorDir& dir, std::string_view name) {
  std::string path = game_path(dir, name);
  // A missing file and an empty one look the same to the caller: both give an empty string.
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool read_record(const DoorDir& dir, std::string_view name, GameRecord& out) {
  std::string bytes = read_file(dir, name);
  // The size is checked first, so a missing or cut-off file returns false without touching `out`.
  return bytes.size() == kRecordSize && decode_record(bytes, out);
}

void write_record(const DoorDir& dir, std::string_view name, const GameRecord& record) {
  std::string path = game_path(dir, name);
  // An existing file is overwritten under the spelling it already has; otherwise a second file
  // differing only in case could appear.
  if (path.empty()) path = dir.file(name);
  const std::string bytes = record_bytes(record);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint16_t day_of(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  std::time_t s = timegm(&t);
  std::tm back{};
  gmtime_r(&s, &back);
  // tm_yday counts from 0, so 2 March 2026 passes 31 + 28 + 1 = 60. The year is passed as given,
  // so the date must lie within it.
  return day_number(year, back.tm_yday);
}

// Slots count from 1. Letters must be 'A' to 'Z', or '0' for a place left empty: "A0B" fills the
// first and third places. Anything past seven is ignored. On false the record is already changed,
// with the old rack returned and the earlier letters dealt.
bool deal(GameRecord& g, int slot, std::string_view letters) {
  char* rack = g.slots[slot - 1].rack;
  for (int i = 0; i < 7; ++i) {
    if (rack[i] >= 'A' && rack[i] <= 'Z') ++g.bag[rack[i] - 'A'];
    rack[i] = '0';
  }
  for (std::size_t i = 0; i < letters.size() && i < 7; ++i) {
    char c = letters[i];
    if (c == '0') continue;
    if (g.bag[c - 'A'] <= 0) return false;
    --g.bag[c - 'A'];
    rack[i] = c;
  }
  return true;
}

int tiles_in_play(const GameRecord& g) {
  int n = 0;
  for (int i = 0; i < kBoardCells; ++i) n += holds_letter(g.board[i]) ? 1 : 0;
  for (const PlayerSlot& s : g.slots) {
    // Whatever an absent player's rack holds is left out of the total.
    if (!slot_present(s)) continue;
    for (int i = 0; i < 7; ++i) n += (s.rack[i] >= 'A' && s.rack[i] <= 'Z') ? 1 : 0;
  }
  for (int i = 0; i < 26; ++i) n += g.bag[i];
  return n;
}

int occurrences(std::string_view text, std::string_view needle) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

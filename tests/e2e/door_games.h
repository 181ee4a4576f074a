// Games and callers for the tests that run several real visits on one door
// directory: a small dictionary of their own, in-progress games whose
// players each have one planned play that fits whatever the others did
// first, and the checks every run ends with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_runner.h"
#include "store/record.h"

// Today's day number as the door computes it from the machine's clock.
std::uint16_t door_today();

// Writes vormel.cfg naming the test dictionary, the dictionary itself, and
// a DOOR.SYS per caller (DROP_<NAME>.SYS).
void prepare_door(const DoorDir& dir, const std::vector<std::string>& callers);
std::vector<std::string> door_args(std::string_view caller);

// Row 8 holds CABINET from C8 to I8 (through the centre). Player k (1 to 4)
// plays the down word kPlays[k-1] from column kColumns[k-1], row 8, reusing
// the letter there; the columns are two apart, so the plays never touch each
// other and each is legal in any order.
inline constexpr const char* kPlays[4] = {"CAT", "BED", "NOD", "TOE"};
inline constexpr char kColumns[4] = {'C', 'E', 'G', 'I'};

// An in-progress game for these players (names in slots 1 to n): the
// racks hold each player's planned letters and five more, the bag the rest.
GameRecord planned_game(const std::vector<std::string>& players);
void store_game_file(const DoorDir& dir, int number, const GameRecord& g,
                     const std::string& history);
std::string record_bytes(const GameRecord& g);

// Tiles on racks, in the bag and on the board.
int tile_total(const GameRecord& g);
// True when slot k's planned play lies on the board.
bool play_on_board(const GameRecord& g, int slot);

// A visit of the real door under a pty, walked prompt by prompt.
class Node {
 public:
  Node(const DoorDir& dir, std::string name);
  PtyRunner& door() { return door_; }
  const std::string& name() const { return name_; }

  // Waits for the text; on a miss records what the caller saw.
  bool expect(std::string_view text, int ms = 8000);
  // Title, splash, main menu.
  bool to_main_menu();
  // From the main menu: select game n and get its first prompt.
  bool select(int number, std::string_view first_prompt);
  // From the turn menu: enter the planned play of slot k up to the final
  // "Is This What You Want" question.
  bool to_play_confirmation(int slot);

  std::string last_miss;

 private:
  std::string name_;
  PtyRunner door_;
};

// The history file of game n, as stored.
std::string history_of(const DoorDir& dir, int number);
// How many times `needle` occurs in `text`.
int occurrences(std::string_view text, std::string_view needle);

// Games and callers for the tests that run several real visits on one door
// directory: a small dictionary of their own, in-progress games whose
// players each have one planned play that fits whatever the others did
// first, and the checks every run ends with.
//
// Every visit of these tests runs on one frozen moment (kDoorMoment, through
// VORMELIN_CLOCK), so the day the door counts and the day the checks expect are
// the same even when a run crosses midnight.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/caller.h"
#include "e2e/pty_runner.h"
#include "store/record.h"
#include "support/records.h"

inline constexpr const char* kDoorMoment = "2026-03-02 12:00:00";

// The door's clock for these tests: frozen at kDoorMoment.
std::vector<std::pair<std::string, std::string>> door_clock();
// The door's day number at kDoorMoment.
std::uint16_t door_today();

// Writes vormel.cfg naming the test dictionary, the dictionary itself, and
// a drop file per caller (see door_args).
void prepare_door(const DoorDir& dir, const std::vector<std::string>& callers);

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

// True when slot k's planned play lies on the board.
bool play_on_board(const GameRecord& g, int slot);

// What a caller is asked on opening a game whose bag is empty.
inline constexpr const char* kEndQuestion = "All Letters Have Been Distributed, Can You Play A Word? <Y/N>";
// A visit of `caller` at `when` to game `number` (whose bag is empty): yes
// to the end question, then slot `slot`'s planned play, confirmed, and out
// through the game's view menu.
void play_at_the_end(const DoorDir& dir, const char* caller, int number, int slot, const std::string& when);
// A visit of `caller` at `when` to game `number` (whose bag is empty): no
// to the end question, `told` is seen, and out through the main menu.
void pass_at_the_end(const DoorDir& dir, const char* caller, int number, const std::string& told,
                     const std::string& when);

// A caller of these games, on the frozen clock.
class Node : public Caller {
 public:
  Node(const DoorDir& dir, std::string name) : Caller(dir, std::move(name), kDoorMoment) {}
  // From the turn menu: enter the planned play of slot k up to the final
  // "Is This What You Want" question.
  bool to_play_confirmation(int slot);
};

// The history file of game n, as stored.
std::string history_of(const DoorDir& dir, int number);

// The game file's name of game n ("GAME007.DAT").
std::string game_file(int number);

// vormelin.ini with one strong robot, Rita Robot, enabled.
inline constexpr const char* kRitaRobot = "[robot]\r\nenabled = yes\r\nnames = Rita Robot\r\nstrength = strong\r\n";
// Games 1 to `count` in progress between ALICE and Rita Robot, the robot's
// move due today (each written anew, so a pass that moved finds it due
// again).
void robot_moves_due(const DoorDir& dir, int count);
// Games 1 to `count` each decode and hold all 98 tiles; a failure names the
// game and `after`.
void expect_games_whole(const DoorDir& dir, int count, const std::string& after);

// One run of the sysop's tool: its exit status (128 + the signal when a
// signal ended it) and what it wrote to standard output and error.
struct ToolRun {
  int status = -1;
  std::string out;
};
// A shell command line, its standard error with its output.
ToolRun run_command(const std::string& command);
// vormsysop on the door directory, on the door's frozen clock (or at `when`).
ToolRun vormsysop(const DoorDir& dir, const std::string& args, const std::string& when = kDoorMoment);

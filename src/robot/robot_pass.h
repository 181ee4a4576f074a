// The robots' pass over the door directory: robot players join games left
// waiting and make their one move a day in games in progress, through the
// same rules and store as a caller. It runs at the start of every visit
// (after the drop file is read, before the catalogue scan, so the caller
// already sees the robots' moves) and from `vormsysop robots`.
//
// Each game is read, decided on without any lock, and written with the
// store's check-on-write: when another node (a caller, another pass) changed
// the game meanwhile, nothing of the robot's move is stored and the game is
// left for the next pass. So two passes at once never make two moves for one
// robot in one game on one day. Nothing is shown to anyone: what happened
// goes to the sysop's log (VORMELIN.LOG, with "robot" for the node and the
// robot's name for the caller), and a game a robot's answer completes to the
// hall of fame, as a caller's would.
//
// A pass can be asked to stop (the caller hung up during the visit's pass):
// it is asked before each game, so it ends between two games, each of which
// is stored whole or not at all; the moves already stored stay, and the
// games not reached are left for the next pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "store/config.h"
#include "store/settings.h"

struct GameRecord;

// Whether a slot holds one of the configured robot names (in any case).
bool is_robot_name(const RobotSettings& robots, std::string_view name);

// Robots' seats. In a game whose seats are marked (store/record.h: games
// this door creates, and every game the pass has stored since), exactly
// the marked seats are robots': a robot renamed in vormelin.ini keeps its
// seats and goes on playing them under the name it sat down with, and a
// caller who calls under that old name, or under the new one, never gets a
// robot's seat nor hands his own to a robot. In a game from before the
// marks, a seat holding one of the robots' names is a robot's, as it always
// was; the pass marks such a game's seats that way when it next stores it.
bool robot_seat(const GameRecord& game, int k, const RobotSettings& robots);
// The slot (1 to 4) of the first robot in the game; 0 when it has none.
int first_robot_slot(const GameRecord& game, const RobotSettings& robots);

// A configured robot name that a caller plays under: it stands in a seat
// not marked as a robot's in a game whose seats are marked. Such a name is
// not used: no robot joins under it and callers may call under it. (A game
// from before the marks cannot tell a caller from a robot of the same name;
// it counts for the robot.)
struct RobotNameClash {
  std::string name;
  int game = 0;
};
// Every clash, a game file at a time (the first game of each name).
std::vector<RobotNameClash> robot_name_clashes(const RobotSettings& robots);
// What the sysop is told of a clash.
std::string robot_name_clash_note(const RobotNameClash& clash);
// The settings without the names that clash.
RobotSettings without_clashing_names(const RobotSettings& robots, const std::vector<RobotNameClash>& clashes);

struct RobotPassEvent {
  std::string robot;  // the robot's name ("" for a note about the pass)
  std::string event;  // for the sysop's log
};

struct RobotPassReport {
  int joined = 0;
  int played = 0;
  int exchanged = 0;
  int cannot_play = 0;
  int completed = 0;
  int clashes = 0;  // moves not stored because another node changed the game
  int problems = 0;
  bool stopped = false;  // asked to stop before every game was seen
};

struct RobotPassContext {
  const RobotSettings& robots;
  const DoorConfig& config;
  std::uint16_t today;
  LocalTime date;  // the date the history lines are written with
  Clock& clock;    // seeds the draws, as a caller's turn does
  Random& random;
  // Each event, besides its line in the sysop's log (may be empty).
  std::function<void(const RobotPassEvent&)> log = {};
  // A game that the robot's answer has just completed and stored, besides
  // its line in the hall of fame (may be empty).
  std::function<void(const GameRecord&, int number)> completed = {};
  // Asked before each game: true ends the pass there (may be empty).
  std::function<bool()> stop = {};
};

// Runs one pass over every game file. Does nothing when robots are off.
// A configured name that clashes with a caller's is noted (a problem, in
// the sysop's log) and not used; the robots' marked seats are played all
// the same.
RobotPassReport run_robot_pass(const RobotPassContext& context);

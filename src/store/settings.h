// The sysop's optional settings from vormelin.ini. Plain data;
// startup/settings.h reads it. Without the file every default holds.
#pragma once

#include <cstdint>

inline constexpr int kMaxRobotNames = 3;

enum class RobotStrength : char { weak, medium, strong, expert };

struct DoorSettings {
  // [door] idle_minutes, in milliseconds: a caller who presses no key this
  // long is sent away. 0 turns the limit off.
  std::int32_t idle_ms = 5 * 60 * 1000;
  // [door] honour_time_left: the caller's time left from the drop file
  // ends the visit when it runs out.
  bool honour_time_left = true;
};

struct RobotSettings {
  bool enabled = false;
  // The robot players' names, each at most 29 characters.
  char names[kMaxRobotNames][30] = {"Vormel Robot"};
  int name_count = 1;
  RobotStrength strength = RobotStrength::medium;
  // A game that has waited this many whole days gets a robot.
  std::int32_t join_after_days = 1;
  // The robots take places in the hall of fame's rankings (the bulletin's
  // most wins and best game score); without, the rankings are the callers'
  // alone, and the callers' scores in games a robot won still count.
  bool hall_of_fame = true;
};

// A league: boards that share games, carried by their mailers. Off unless
// [league] names everything below; startup/settings.h checks each value.
inline constexpr int kMaxPeers = 32;
inline constexpr int kPublicKeyBytes = 32;

struct PeerSettings {
  char tag[5] = {};       // 1 to 4 capital letters or digits
  char address[32] = {};  // FTN address zone:net/node[.point], as written
  unsigned char public_key[kPublicKeyBytes] = {};
};

struct LeagueSettings {
  bool enabled = false;
  char name[17] = {};     // the league's name, 1 to 16 letters, digits or - _
  char board[5] = {};     // this board's tag
  char address[32] = {};  // this board's FTN address
  char outbound[256] = {};  // the mailer's outbound for this board's zone
  char inbound[256] = {};   // the mailer's secure inbound
  char key[256] = {};       // this board's secret key file
  PeerSettings peers[kMaxPeers];
  int peer_count = 0;
};

struct Settings {
  DoorSettings door;
  RobotSettings robot;
  LeagueSettings league;
};

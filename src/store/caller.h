// Who the caller is and what the BBS said about the call, as the drop file
// gave it. Plain data; startup/drop_file.h reads it.
#pragma once

#include <cstdint>

// Which layout the drop file was read in.
enum class DropLayout : char { none = 0, chain_txt, door_sys, pcboard_sys, door32_sys, dorinfo };

// Whether the caller's terminal shows ANSI, as far as the drop file says.
enum class AnsiSupport : char { unknown = 0, ansi, none };

// DOOR32.SYS communication types.
inline constexpr int kCommLocal = 0;
inline constexpr int kCommSerial = 1;
inline constexpr int kCommTelnet = 2;

struct CallerInfo {
  // The caller's identity and the line, as text (shown on the sysop's
  // status box; the name is the caller's name in every game).
  char name[30];
  char port[6];
  char speed[6];

  // What else the drop file carries. Zero means the drop file said nothing.
  DropLayout layout;
  bool time_left_known;
  std::int32_t seconds_left;  // the caller's time left for this call
  AnsiSupport ansi;
  std::int32_t node;  // the BBS node, 1 and up; 0 when not given
  // DOOR32.SYS only: how the BBS connects the caller, and the handle of
  // that connection (a socket for kCommTelnet).
  std::int32_t comm_type;
  std::int64_t comm_handle;
};

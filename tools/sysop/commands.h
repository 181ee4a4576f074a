// The commands of vormsysop, each run in the current directory (the door
// directory) and returning the program's exit status: 0 when it did what
// was asked, 1 when it found problems. Bad usage (2) is the command line's.
#pragma once

#include <string>

#include "door.h"

enum class ListForm {
  lines,  // one line per game within 79 columns, players' names cut to fit
  wide,   // one whole line per game: names, dates and the dictionary
  json,   // one JSON document
};
int list_command(SysopRun& run, ListForm form);
// The board, panels and racks as text (with `ansi`, the caller's game
// screen without a rack), then the history file.
int show_command(SysopRun& run, int number, bool ansi);
// Deletes game `number` and its history under the door's lock.
int delete_command(SysopRun& run, int number);
// Every file the door uses, one line per finding; with `fix`, removes what is
// safe to remove.
int check_command(SysopRun& run, bool fix);
// The robot players' pass: joins and the moves of the day, as the door makes
// them at the start of a visit (for the BBS's nightly event or cron).
int robots_command(SysopRun& run);
// League play: `league` reads the secure inbound, applies what the peers'
// packets bring and writes packets for the peers into the mailer's outbound;
// `league keygen` makes this board's key pair and prints its [peers] line;
// `league status` lists the peers, what was last heard from each and the
// copies of other boards' games.
int league_command(SysopRun& run);
int league_keygen_command(SysopRun& run);
int league_status_command(SysopRun& run);
// Writes VORMELIN.ANS and VORMELIN.ASC into `out_dir` (empty: the door
// directory).
int bulletin_command(SysopRun& run, const std::string& out_dir);

// VORMELIN.LOG, the sysop's log of what happened in the door: one line per
// event, appended in one write so the lines of several nodes never mix. A
// sysop may read it while the door runs, delete it or move it away to
// rotate it: the door makes a new one with the next event.
//
// A line is four fields separated by tabs, ended by CR LF like the door's
// other text files:
//   2026-12-22 14:03:11  node 3  ALICE SMITH  played QUIZ in game 4 for 44 points
// (the date and time, where the caller came in: "node N", the port, or
// "local", the caller's name, the event). Bytes that would act on a terminal
// (below 32, 127 and 255) are written as '?'.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

inline constexpr const char kSysopLogName[] = "VORMELIN.LOG";

std::string sysop_log_line(const LocalTime& when, std::string_view where, std::string_view caller,
                           std::string_view event);
// Appends one line. False (with `why`) when the log cannot be written; the
// event is then lost, and the door goes on.
bool append_sysop_log(std::string_view line, std::string* why = nullptr);

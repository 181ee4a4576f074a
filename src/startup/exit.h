// The way out of an orderly visit: the comment for the sysop and log.txt.
#pragma once

struct Visit;

// take_comment, then the cursor to column "0", row "24" and ANSI_RESET.
// Throws EndVisit{quit} when done.
[[noreturn]] void exit_door(Visit& v);
void take_comment(Visit& v);

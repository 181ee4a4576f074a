// Callers the door cannot serve, told so before the title screen, and the
// sysop's notes from start-up.
#pragma once

#include <string>
#include <vector>

#include "store/settings.h"

struct Visit;

// Puts each note on the sysop's console and in the sysop's log.
void note_for_sysop(Visit& v, const std::vector<std::string>& notes);

// After the drop file is read: a caller the door cannot serve is shown a
// plain message (no escape code) and the visit ends (EndVisit{stop}):
//  - a drop file that gave no name (empty after trimming blanks), or the
//    free-slot marker _NONE in any case;
//  - the name of one of the door's robot players while they are enabled;
//  - a caller whose drop file says the terminal has no ANSI.
// The visit without a known drop-file switch reads no name and goes on.
void refuse_unserved_caller(Visit& v, const Settings& settings);

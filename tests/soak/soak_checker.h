// The soak's invariant checker: what must hold of a door directory after
// nodes, robots and the sysop's tool have worked on it at once, with visits
// killed and hung up at random moments.
//
// It reads the door's own files (the game files, their histories,
// VORMELIN.LOG, VORMFAME.TXT) and the soak callers' journal (soak_caller.cpp
// writes it: every play and exchange the door confirmed to its caller, every
// visit's fate, anything the door did that it never should), and names
// every breach:
//
//   - every game file decodes, and holds the game's 98 tiles;
//   - every confirmed play is in VORMELIN.LOG (same day, caller, game, word
//     and points), and, while its game lives on, in the game's history and
//     on its board; every confirmed exchange is in the log and the history;
//   - every move in the log, in a game that lives on, is in its history;
//   - each player's total in the game file is the last total of the
//     player's plays in the history, and each play's total there is the
//     total before it plus its points;
//   - no robot moves twice in one game on one day (the log and the
//     histories);
//   - every completed game has exactly one line in VORMFAME.TXT;
//   - the callers saw no fault (a door that crashed, hung after a hang-up,
//     left the line raw, or said a game was damaged or could not be saved).
//
// A kill -9 may land between the game file's write and the history's
// append; the door documents that the move then has no history line (and
// no log line, which comes after). Such a gap is allowed only where the
// journal records a kill of that player's visit on that day (for a robot,
// of any visit or robots' pass), and is counted, not reported.
//
// Games are numbered again after a game is deleted (idle for a week, or its
// last player left): a play belongs to the game now on disk only when no
// "created game N" line follows its line in the log, and it is not dated
// before the day the game's history says the game was created (a visit
// killed between creating a game and logging it leaves no such line).
//
// A game's history is written before its game file, so a kill between the
// two leaves a history of no game (vormsysop check --fix removes it, the
// next game of that number replaces it), never a game without its history.
#pragma once

#include <map>
#include <string>
#include <vector>

struct SoakCheck {
  std::vector<std::string> findings;
  // Figures of the run, by name, for the soak's summary.
  std::map<std::string, long> figures;
};

// Checks the door directory against the journal's lines (the callers'
// journals run together). `robots` are the robot players' names.
SoakCheck check_soak(const std::string& door_dir, const std::string& journal,
                     const std::vector<std::string>& robots);

// Whether `text` is one JSON document; `why` says where it is not.
bool valid_json(const std::string& text, std::string* why);

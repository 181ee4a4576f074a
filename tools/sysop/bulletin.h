// The BBS's score bulletins: VORMELIN.ANS (code page 437 with ANSI colours,
// the door's own) and VORMELIN.ASC (plain ASCII), each at most 80 columns
// and 23 lines so a BBS shows it without paging. Games in progress with
// their standings and who may move today, the latest winners, and the hall
// of fame: the top players by wins and by best game score.
#pragma once

#include <string>
#include <vector>

#include "door.h"
#include "store/hall_of_fame.h"

inline constexpr int kBulletinColumns = 80;
inline constexpr int kBulletinLines = 23;
// Players of each hall-of-fame table.
inline constexpr int kFameRanks = 10;

struct Bulletin {
  std::string ans;
  std::string asc;
  // Why the sysop's header and footer were left out, when they were.
  std::string problem;
};

// The bulletin of these games and this hall of fame, made on `run.now`,
// between the sysop's optional header and footer (text as read, one form
// per file kind; empty when there is none). The players named in `unranked`
// (in any case: the robots, when the sysop keeps them out) take no place in
// the hall of fame's tables; the other players' scores in their games count.
Bulletin make_bulletin(const std::vector<GameSummary>& games, const std::vector<FameEntry>& fame, const SysopRun& run,
                       const std::string& head_ans, const std::string& foot_ans, const std::string& head_asc,
                       const std::string& foot_asc, const std::vector<std::string>& unranked = {});

// The lines a text takes on the screen: its line feeds, and one more for a
// last line without one.
int screen_lines(const std::string& text);

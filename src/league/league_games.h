// What league messages do to this board's files, and the upkeep of the
// copies of other boards' games.
//
// A game message from a peer replaces this board's copy of that peer's game
// (store/league_files.h keeps copies apart from the board's own games). A
// copy is only ever written from its home board's messages, so a copy is
// always a state the home board stored; the message's number order
// (league/packet.h) makes the latest state the one that stays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "league/exchange.h"
#include "store/settings.h"

inline constexpr int kSilentDaysBeforeDrop = 30;

ApplyResult apply_league_message(const PeerSettings& from, const LeagueMessage& message);

// Drops every copy whose home board has not been heard from (no packet
// taken, nor the copy written) for more than 30 days (a board no longer in
// [peers] is heard from no more); `log` gets a line for each.
int drop_silent_copies(const LeagueSettings& league, std::int64_t now,
                       const std::function<void(const std::string& line)>& log);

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
#include <string_view>

#include "league/exchange.h"
#include "store/record.h"
#include "store/settings.h"

inline constexpr int kSilentDaysBeforeDrop = 30;

struct HomeContext;
// Applies one message of a peer: game copies and lists (from the games'
// home), moves in this board's own league games (judged with `home`; a
// board without one refuses them) and refusals of this board's callers'
// moves (kept for the caller's next visit).
ApplyResult apply_league_message(const PeerSettings& from, const LeagueMessage& message,
                                 const HomeContext* home = nullptr);
// Sets the run's `note` and `applied_already` for the messages above, so
// the peer's state is saved once per batch (league/exchange.h, Crashes): a
// game's state and a list of games may be applied again (later ones follow
// in order), a move is noted (league/moves.h), and a refusal of this
// board's caller's move is saved right after it (it is told at the visit).
void note_league_messages(LeagueRunContext& context, const HomeContext* home);

// The home board's side: for every peer, queues a game message for each of
// this board's league games whose state (as that peer is to see it) differs
// from the last one sent there, and a census when the list of league games
// changed. A league game whose file is gone (deleted by the day rules or by
// its last player leaving) loses its mark and so leaves the census. Call
// under LeagueLock. Returns the messages queued; `log` gets problems.
// With `home`, the racks of other boards' players in games in progress are
// first filled from the bag (tiles are drawn on the home board only), each
// stored with the check-on-write.
int queue_home_games(const LeagueSettings& league, const std::function<void(const std::string& line)>& log,
                     const HomeContext* home = nullptr);

// The record as peer `tag` may see it. Unless the game is completed, the
// racks of players of other boards (and of this one) are emptied, and the
// bag is replaced by one of the same total taken A to Z from the tiles the
// peer cannot see (the set less the board and its own players' racks): the
// real letter counts would give the hidden racks away, since the set less
// the board, the peer's racks and the bag is what the hidden racks hold.
// A copy's screens and checks use only the bag's total (whether it is
// empty, which brings the end question; an exchange only puts tiles back),
// and tiles are drawn at home only, so a copy plays as before. Two games that differ only in the hidden racks and
// so in the bag's letters give the peer the same bytes. A completed game is
// sent as it stands, so every board ends with the home's record.
GameRecord record_for_peer(const GameRecord& game, std::string_view tag);

// Drops every copy whose home board has not been heard from (no packet
// taken, nor the copy written) for more than 30 days (a board no longer in
// [peers] is heard from no more); `log` gets a line for each.
int drop_silent_copies(const LeagueSettings& league, std::int64_t now,
                       const std::function<void(const std::string& line)>& log);

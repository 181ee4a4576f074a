// Moves made on another board in this board's league games, and the home
// board's answer to them.
//
// A caller on a non-home board moves in its copy of the game; that board
// checks the move with its own screens and rules and sends it home as a
// move message. The home board alone changes the game: it checks the move
// again against the game as it stands there (its own record, racks, bag,
// dictionary and `today`), and stores it with the store's check-on-write,
// as a caller's own move. A move that no longer fits (another move came
// first and changed what it touches or its score, or the player has moved
// today by the home board's day) is refused, and a refusal message goes
// back to the player's board, whose caller is told at the next visit and
// whose day is not used up. The home board's next game message then brings
// every board the game as it stands.
//
// The messages are store/league_moves.h's.
//
// Players of other boards are NAME@TAG in the home's record, the name cut
// so the whole fits the 30 characters of the name field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "league/exchange.h"
#include "platform/clock.h"
#include "store/config.h"
#include "store/league_moves.h"
#include "store/record.h"

// What the home board needs to judge and store moves.
struct HomeContext {
  const DoorConfig& config;
  std::uint16_t today;
  LocalTime date;  // the date the history lines are written with
  Random& random;
  std::uint32_t seed;
};

// Judges and stores one move from `from` in a league game of this board.
// A refused move has already queued its refusal for `from` (call under
// LeagueLock); the result says what happened, for the log.
ApplyResult apply_move(const PeerSettings& from, const MoveMessage& move, const HomeContext& home);

// What the home notes about a move just before it judges it, so that a run
// cut off after storing it tells it from one not yet applied when the peer
// sends it again (league/exchange.h, Crashes). The key is the game and the
// player; the facts are the home's `today` and the player's seat as it
// stands: there or not, the day of its last move, whether it can still play.
MessageNote note_move(const PeerSettings& from, const MoveMessage& move, const HomeContext& home);
// Whether the home's game holds the move, by the facts noted before it was
// first judged. Only the player's own moves change those facts: a play or an
// exchange dates the seat `today` (a start of the game dates every seat the
// day before), a join puts the player in, a leave takes them out, "cannot
// play" marks the seat; a vote is held when the seat has that vote. A move
// refused then changed none of them, so it is judged again.
bool move_stored(const PeerSettings& from, const MoveMessage& move, std::string_view facts);

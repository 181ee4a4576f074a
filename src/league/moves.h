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
// Messages (league/messages.h gives kinds 1 and 2):
//   move (3), player's board to home:
//     game number (2), player's name on its board (text), what (1),
//     then by what: join / vote: the vote, 'y' or 'n'; leave, cannot play:
//     nothing; play: word (text), column (1, 0 to 14), row (1), direction
//     ('A' or 'D'), the points it scored there (2, signed); exchange: the
//     tiles given back (a text of 0 to 7 letters, empty for a pass)
//   refusal (4), home to the player's board:
//     game number (2), player's name on that board (text), why (text)
// A text is a length byte and that many bytes.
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
#include "store/record.h"

enum class MoveWhat : std::uint8_t { join = 1, leave = 2, vote = 3, play = 4, exchange = 5, cannot_play = 6 };
inline constexpr std::uint8_t kMoveKind = 3;
inline constexpr std::uint8_t kRefusalKind = 4;

struct MoveMessage {
  int number = 0;      // the home's game number
  std::string player;  // the caller's name on its own board
  MoveWhat what = MoveWhat::play;
  char vote = 'y';
  std::string word;  // capital letters
  int column = 0, row = 0;
  char direction = 'A';
  int points = 0;
  std::string tiles;
};
std::string encode_move_message(const MoveMessage& m);
std::optional<MoveMessage> decode_move_message(std::string_view body);

struct RefusalMessage {
  int number = 0;
  std::string player;
  std::string why;
};
std::string encode_refusal_message(const RefusalMessage& m);
std::optional<RefusalMessage> decode_refusal_message(std::string_view body);

// The name a player of board `tag` has in the home's record.
std::string league_name(std::string_view player, std::string_view tag);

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

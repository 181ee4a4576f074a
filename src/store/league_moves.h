// The move and refusal messages of league play (league/moves.h says what
// each board does with them), as the store queues and reads them. A text is
// a length byte and that many bytes; numbers are little-endian.
//   move (3), player's board to home:
//     game number (2), player's name on its board (text), what (1),
//     then by what: join / vote: the vote, 'y' or 'n'; leave, cannot play:
//     nothing; play: word (text), column (1, 0 to 14), row (1), direction
//     ('A' or 'D'), the points it scored there (2, signed); exchange: the
//     tiles given back (a text of 0 to 7 letters, empty for a pass)
//   refusal (4), home to the player's board:
//     game number (2), player's name on that board (text), why (text)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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


struct GameRecord;
// The one move a caller made in a copy of a league game: what changed from
// `before` to `after` (the record as the caller's screens left it). Nothing,
// with `why`, when the change is not one move of one player; nothing with
// `why` empty when there is nothing to send (no player's change, or the
// rack only re-arranged).
std::optional<MoveMessage> move_shown(const GameRecord& before, const GameRecord& after, int number,
                                      std::string* why);

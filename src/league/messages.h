// The messages league packets carry (league/packet.h), each a kind byte and
// a body of its own form; numbers are little-endian.
//
//   game (1): the home board's game as it stands, sent to every board with
//     one of its players after each change:
//       game number (2), the 568-byte record, history length (4), history
//     The home board leaves out (as "0000000") the racks of players who are
//     not the receiving board's own, and sends a bag of the real bag's
//     total made from the tiles the receiving board cannot see
//     (league/league_games.h), except in a completed game, whose final
//     racks and bag every board shows.
//   census (2): the numbers of the home board's league games, sent when the
//     list changes; a copy of a game not listed is dropped:
//       count (2), each number (2)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/record.h"

#include <vector>

enum class MessageKind : std::uint8_t { game = 1, census = 2 };

inline constexpr std::size_t kMaxHistoryInMessage = 60 * 1024;

struct GameMessage {
  int number = 0;  // the home board's game number, 1 to 999
  GameRecord record{};
  std::string history;
};

std::string encode_game_message(const GameMessage& m);
// Nothing when the body is not a whole, sound game message.
std::optional<GameMessage> decode_game_message(std::string_view body);

std::string encode_census_message(const std::vector<int>& numbers);
std::optional<std::vector<int>> decode_census_message(std::string_view body);

// The visit's catalogue of games: sorted lists of game numbers and two
// counters, built once at start-up by the lobby's scan and then kept up to
// date by the operations that change games.
//
// Each list holds 25 numbers; 0 marks an empty entry. Lists are sorted
// ascending as signed values, so the empty entries come first.
#pragma once

#include <cstdint>

inline constexpr int kMaxGames = 25;
inline constexpr int kMaxJoined = 5;

struct GameCatalogue {
  std::int16_t need_players[25];
  std::int16_t involved[25];
  std::int16_t your_turn[25];
  std::int16_t in_progress[25];
  std::int16_t completed[25];
  std::int16_t all_games[25];
  std::int16_t game_count;
  std::int16_t joined_count;
};

// Sorts one list ascending (signed), so empty entries (0) come first.
void sort_numbers(std::int16_t (&list)[25]);
// Puts n into an empty entry of the list (nothing when the list is full).
void add_number(std::int16_t (&list)[25], std::int16_t n);
// Sets every entry equal to n to 0.
void remove_number(std::int16_t (&list)[25], std::int16_t n);
bool listed_in(const std::int16_t (&list)[25], int n);

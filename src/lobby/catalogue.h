// The visit's catalogue of games, built once at start-up.
#pragma once

#include <cstdint>
#include <string>

struct Visit;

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

// The start-up purge rule: idle for more than 7 days (unsigned day numbers).
bool is_stale(const Visit& v, std::uint16_t last_activity);
// Under the directory lock, re-reads the game file and deletes it with its
// history file only if it is still stale. True when the game was deleted;
// otherwise v.game holds the file's latest record (when it could be read).
bool purge_if_stale(Visit& v, const std::string& name);

// Scans the game files of the current directory into v.catalogue, deleting
// games idle for more than 7 days.
void scan_games(Visit& v);

// The catalogue of games: built once per visit from the game files of the
// door's directory, then kept up to date by the operations that change games.
//
// What the scan does with files that are not plain games of this door:
// - Only names of the form GAME + three digits + .DAT (any letter case) are
//   games. The game menu reaches a game only as GAMEnnn.DAT, and the history
//   file's name is made by overwriting the extension, so other names that
//   match game*.dat (GAME7.DAT, GAME1234.DAT, GAMEOLD.DAT) are foreign files:
//   never read, never purged, in no list. GAME000.DAT is skipped too: 0 marks
//   an empty list entry and no game ever gets that number.
// - A damaged game file is left alone: it is not purged and not listed as
//   playable, but its number goes into all_games (so creation never picks
//   it) and it counts in game_count (it holds one of the 25 game files).
// - More than 25 games: every file is scanned and purged by the same rule
//   and counted; the lists keep the 25 lowest numbers, since games are
//   taken in ascending number order. A game beyond that is still reached by
//   its number from Select.
#include "lobby/catalogue.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "store/game_files.h"
#include "visit.h"

void sort_numbers(std::int16_t (&list)[25]) { std::sort(std::begin(list), std::end(list)); }

void add_number(std::int16_t (&list)[25], std::int16_t n) {
  for (std::int16_t& entry : list) {
    if (entry == 0) {
      entry = n;
      return;
    }
  }
}

void remove_number(std::int16_t (&list)[25], std::int16_t n) {
  for (std::int16_t& entry : list) {
    if (entry == n) entry = 0;
  }
}

namespace {

// The game number of a name GAMEnnn.DAT, or -1 for any other name.
int number_of_game_file(const std::string& name) {
  if (name.size() != 11 || name.compare(7, 4, ".DAT") != 0) return -1;
  for (int i = 4; i < 7; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
  }
  int n = game_number_of(name);
  return n > 0 ? n : -1;
}

}  // namespace

bool is_stale(const Visit& v, std::uint16_t last_activity) {
  // Day numbers are unsigned 16-bit: the limit is taken modulo 65536.
  return last_activity < static_cast<std::uint16_t>(v.today - 7);
}

bool purge_if_stale(Visit& v, const std::string& name) {
  // The first look said stale; another node may have written the game since.
  // Look again under the lock and delete only what is still stale.
  files::DirectoryLock lock;
  if (!lock.held()) return false;
  if (read_game(v, name) != GameRead::ok || !is_stale(v, v.game.last_activity)) return false;
  files::remove(name);
  files::remove(history_name(name));
  v.game_loaded = false;
  return true;
}

void scan_games(Visit& v) {
  GameCatalogue& cat = v.catalogue;
  cat = GameCatalogue{};

  std::vector<std::pair<int, std::string>> games;
  for (std::string& name : files::search("game*.dat")) {
    int n = number_of_game_file(name);
    if (n > 0) games.emplace_back(n, std::move(name));
  }
  std::sort(games.begin(), games.end());

  const std::string_view caller = text_of(v.caller.name);
  for (const auto& [number, name] : games) {
    const auto n = static_cast<std::int16_t>(number);
    add_number(cat.all_games, n);

    GameRead read = read_game(v, name);
    if (read == GameRead::missing) continue;  // deleted by another node just now
    if (read == GameRead::ok && is_stale(v, v.game.last_activity) && purge_if_stale(v, name)) continue;
    ++cat.game_count;
    // purge_if_stale() re-read the file, so v.game is its latest form.
    if (read == GameRead::damaged || !v.game_loaded) continue;

    const GameRecord& g = v.game;
    if (g.status == 'c') add_number(cat.completed, n);
    if (g.status == 'i') add_number(cat.in_progress, n);
    if (g.status == 'w') add_number(cat.need_players, n);
    for (const PlayerSlot& slot : g.slots) {
      if (text_of(slot.name) != caller) continue;
      add_number(cat.involved, n);
      if (g.status == 'i' || g.status == 'w') ++cat.joined_count;
      if (g.status == 'i' && slot.played_day < v.today) add_number(cat.your_turn, n);
      break;
    }
  }

  sort_numbers(cat.your_turn);
  sort_numbers(cat.involved);
  sort_numbers(cat.in_progress);
  sort_numbers(cat.need_players);
  sort_numbers(cat.completed);
  sort_numbers(cat.all_games);
  v.game = GameRecord{};
  v.game_as_read = RecordBytes{};
  v.game_loaded = false;
}

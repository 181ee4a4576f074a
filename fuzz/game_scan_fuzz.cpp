// The start-up scan over a directory of game files as a damaged disk or a
// careless sysop may leave it. The input is packed pieces (tag, length,
// bytes): tag 1 to 255 is the game file of that number, tag 0 a foreign file
// (GAME7.DAT); the first two bytes are today's day number.
//
// After the scan: a valid game idle for more than 7 days is gone with its
// history; every other file is untouched; the lists hold only games that are
// there, in ascending order, and the counts fit the files.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "lobby/catalogue.h"
#include "rules/days.h"
#include "store/game_store.h"
#include "store/record.h"

namespace {

bool listed(const std::int16_t (&list)[25], int n) { return std::find(std::begin(list), std::end(list), n) != std::end(list); }

void check_sorted(const std::int16_t (&list)[25]) {
  fuzz::check(std::is_sorted(std::begin(list), std::end(list)), "a catalogue list is not sorted");
}

// How many game files have a lower number than n (all_games takes every
// number the scan saw, purged ones too, lowest first).
int kept_rank(const std::map<int, std::string>& games, int n) {
  int rank = 0;
  for (const auto& entry : games) {
    if (entry.first < n) ++rank;
  }
  return rank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzz::FuzzDoor door;
  Visit& v = door.v;
  v.today = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  set_text(v.caller.name, "FUZZ");

  std::map<int, std::string> games;  // what each game file held before the scan
  for (const fuzz::Piece& p : fuzz::unpack(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), 40)) {
    if (p.tag == 0) {
      fuzz::write_file("GAME7.DAT", p.bytes);
      continue;
    }
    games[p.tag] = std::string(p.bytes);
    fuzz::write_file(game_file_name(p.tag), p.bytes);
    fuzz::write_file(history_file_name(p.tag), "history");
  }
  const std::string foreign = fuzz::read_file("GAME7.DAT");

  scan_games(v);

  const GameCatalogue& c = v.catalogue;
  int present = 0;
  for (const auto& [n, bytes] : games) {
    const std::string name = game_file_name(n);
    GameRecord r{};
    const bool valid = decode_record(bytes, r);
    const bool stale = valid && is_stale(r.last_activity, v.today);
    if (stale) {
      fuzz::check(!fuzz::file_exists(name), "a stale game was not purged");
      fuzz::check(!fuzz::file_exists(history_file_name(n)), "a purged game's history was left");
      fuzz::check(!listed(c.completed, n) && !listed(c.in_progress, n) && !listed(c.need_players, n),
                  "a purged game is listed");
      continue;
    }
    ++present;
    fuzz::check(fuzz::read_file(name) == bytes, "the scan changed a game file it kept");
    fuzz::check(fuzz::read_file(history_file_name(n)) == "history", "the scan touched a kept game's history");
    // The lists have room for 25 numbers and keep the lowest; a game beyond
    // that may be missing from them, but is never listed wrongly.
    const bool room = kept_rank(games, n) < kMaxGames;
    if (room) fuzz::check(listed(c.all_games, n), "a game on disk is missing from all_games");
    if (!valid) {
      fuzz::check(!listed(c.completed, n) && !listed(c.in_progress, n) && !listed(c.need_players, n) &&
                      !listed(c.your_turn, n),
                  "a damaged game is listed as playable");
      continue;
    }
    const bool lists[3] = {listed(c.completed, n), listed(c.in_progress, n), listed(c.need_players, n)};
    const bool wanted[3] = {r.status == 'c', r.status == 'i', r.status == 'w'};
    for (int i = 0; i < 3; ++i) {
      fuzz::check(lists[i] ? wanted[i] : !(room && wanted[i]), "a game is in the wrong status list");
    }
  }
  fuzz::check(fuzz::read_file("GAME7.DAT") == foreign, "a foreign file was touched");
  fuzz::check(c.game_count == present, "game_count does not match the games kept");
  fuzz::check(c.joined_count >= 0 && c.joined_count <= present, "joined_count out of range");
  for (std::int16_t n : c.your_turn) {
    fuzz::check(n == 0 || (listed(c.in_progress, n) && listed(c.involved, n)), "your_turn game not in progress");
  }
  check_sorted(c.your_turn);
  check_sorted(c.involved);
  check_sorted(c.in_progress);
  check_sorted(c.need_players);
  check_sorted(c.completed);
  check_sorted(c.all_games);
  return 0;
}

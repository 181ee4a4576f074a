/*
 * Checks how the game files in a directory become the lobby's lists, and when such files are
 * deleted. The scan tests write records with put_game, or raw bytes under odd names, run
 * scan_games on the visit and compare the lists and counts in v.catalogue with the files left on
 * disk. The list helpers are tested on plain arrays, and purge_game_if on single games. A list has
 * 25 places with 0 for an empty one; listed() skips the zeros.
 */
#include <gtest/gtest.h>

#include "lobby/catalogue.h"
#include "lobby_fixture.h"
#include "rules/days.h"

namespace {

class CatalogueTest : public LobbyTest {};

}  // namespace

// A plain TEST, as it needs neither files nor a visit. It has a suite name of its own because
// GoogleTest does not let TEST and TEST_F share one.
TEST(CatalogueLists, AddSortAndRemove) {
  std::int16_t list[25] = {};
  add_number(list, 12);
  add_number(list, 3);
  add_number(list, 7);
  // Sorting is ascending with the zeros counted in, so the three numbers end up in the last
  // places, 22 to 24.
  sort_numbers(list);
  EXPECT_EQ(list[22], 3);
  EXPECT_EQ(list[23], 7);
  EXPECT_EQ(list[24], 12);
  EXPECT_EQ(list[0], 0);

  add_number(list, 7);
  remove_number(list, 7);  // every entry equal to it
  sort_numbers(list);
  EXPECT_EQ(list[23], 3);
  EXPECT_EQ(list[24], 12);
  EXPECT_EQ(list[22], 0);

  std::int16_t full[25];
  for (int i = 0; i < 25; ++i) full[i] = static_cast<std::int16_t>(i + 1);
  add_number(full, 99);  // no room: nothing is overwritten
  for (int i = 0; i < 25; ++i) EXPECT_EQ(full[i], i + 1);
}

TEST_F(CatalogueTest, ScanSortsGamesIntoTheListsForTheCaller) {
  const std::uint16_t t = kToday;
  put_game(12, game('w', t, {"BOB"}));
  put_game(3, game('w', t, {"BOB", "ALICE"}));
  put_game(7, game('w', t, {"CAROL"}));
  GameRecord moved_today = game('i', t, {"BOB", "ALICE"});
  moved_today.slots[1].played_day = t;
  put_game(5, moved_today);
  // The free second seat shows that the search for the caller does not stop at a gap: ALICE is
  // found in the third.
  GameRecord may_move = game('i', t, {"BOB", "", "ALICE"});
  may_move.slots[2].played_day = t - 1;
  put_game(9, may_move);
  put_game(11, game('c', t, {"ALICE", "BOB"}));
  put_game(14, game('i', t, {"alice", "BOB"}));  // names match case-sensitively

  scan_games(v);
  const GameCatalogue& c = v.catalogue;
  EXPECT_EQ(listed(c.need_players), "3 7 12 ");
  EXPECT_EQ(listed(c.involved), "3 5 9 11 ");
  // Only 9 is in progress with ALICE's last move on an earlier day; in 5 she has moved today, and
  // 3 still waits for players.
  EXPECT_EQ(listed(c.your_turn), "9 ");
  EXPECT_EQ(listed(c.in_progress), "5 9 14 ");
  EXPECT_EQ(listed(c.completed), "11 ");
  EXPECT_EQ(listed(c.all_games), "3 5 7 9 11 12 14 ");
  EXPECT_EQ(c.game_count, 7);
  EXPECT_EQ(c.joined_count, 3);  // 3, 5 and 9; the completed game does not count
}

// The limit is the same for waiting, running and completed games: 7 days idle is kept, 8 is
// purged.
TEST_F(CatalogueTest, ScanPurgesGamesIdleForMoreThanSevenDays) {
  const std::uint16_t t = kToday;
  struct Case {
    int n;
    char status;
    std::uint16_t last_activity;
    bool kept;
  } cases[] = {
      {1, 'w', static_cast<std::uint16_t>(t - 7), true},
      {2, 'w', static_cast<std::uint16_t>(t - 8), false},
      {3, 'i', static_cast<std::uint16_t>(t - 8), false},
      {4, 'c', static_cast<std::uint16_t>(t - 8), false},
      {5, 'c', static_cast<std::uint16_t>(t - 7), true},
      {6, 'i', static_cast<std::uint16_t>(t - 30), false},
      {8, 'i', t, true},
  };
  for (const Case& c : cases) put_game(c.n, game(c.status, c.last_activity, {"ALICE"}));

  scan_games(v);
  const std::string log = file_exists("VORMELIN.LOG") ? read_file("VORMELIN.LOG") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(file_exists(game_file_name(c.n)), c.kept);
    EXPECT_EQ(file_exists(history_file_name(c.n)), c.kept);
    // Each purge has its line in the sysop's log.
    const std::string line = "\tpurged game " + std::to_string(c.n) + ": idle for " +
                             std::to_string(static_cast<std::uint16_t>(t - c.last_activity)) + " days\r\n";
    EXPECT_EQ(log.find(line) != std::string::npos, !c.kept) << log;
  }
  // Purged numbers stay in all_games, though game_count covers just the three games that remain.
  EXPECT_EQ(listed(v.catalogue.all_games), "1 2 3 4 5 6 8 ");
  EXPECT_EQ(listed(v.catalogue.involved), "1 5 8 ");
  EXPECT_EQ(listed(v.catalogue.need_players), "1 ");
  EXPECT_EQ(v.catalogue.game_count, 3);
  // Games 1 and 8; game 5 is kept and listed as involved, but it is completed.
  EXPECT_EQ(v.catalogue.joined_count, 2);
}

TEST_F(CatalogueTest, ForeignAndDamagedFilesAreLeftAlone) {
  // Thirty days idle, so a file with this content survives the scan only if its name is not taken
  // for a game's.
  const std::string stale = record_bytes(game('w', kToday - 30, {"ALICE"}));
  write_file("GAME004.DAT", std::string(100, 'x'));  // damaged
  write_file("GAME004.HIS", "history\r\n");
  write_file("GAMEX.DAT", stale);
  write_file("GAME7.DAT", stale);
  write_file("GAME1234.DAT", stale);
  write_file("GAME000.DAT", stale);
  write_file("GAME.DAT", stale);
  write_file("GAME020.HIS", "a history without its game\r\n");
  write_file("game006.dat", record_bytes(game('w', kToday, {"ALICE"})));  // no history file
  write_file("GAME002.DAT", stale);                                   // no history file

  scan_games(v);
  for (const char* name : {"GAME004.DAT", "GAME004.HIS", "GAMEX.DAT", "GAME7.DAT", "GAME1234.DAT",
                           "GAME000.DAT", "GAME.DAT", "GAME020.HIS", "game006.dat"}) {
    EXPECT_TRUE(file_exists(name)) << name;
  }
  EXPECT_FALSE(file_exists("GAME002.DAT"));
  const GameCatalogue& c = v.catalogue;
  // The purged 2 and the unreadable 4 keep their numbers in the list; the lower-case game006.dat
  // is read like any other game.
  EXPECT_EQ(listed(c.all_games), "2 4 6 ");
  EXPECT_EQ(listed(c.need_players), "6 ");
  EXPECT_EQ(listed(c.involved), "6 ");
  EXPECT_EQ(c.game_count, 2);  // 6 and the damaged 4
  EXPECT_EQ(c.joined_count, 1);
}

TEST_F(CatalogueTest, MoreThan25GamesKeepTheLowestNumbersListed) {
  // Written from the highest number down, so the order of creation cannot by itself give the
  // expected lists.
  for (int n = 27; n >= 1; --n) put_game(n, game('w', kToday));
  scan_games(v);
  // The count goes on past the 25 places of a list.
  EXPECT_EQ(v.catalogue.game_count, 27);
  EXPECT_EQ(v.catalogue.need_players[0], 1);
  EXPECT_EQ(v.catalogue.need_players[24], 25);
  EXPECT_EQ(v.catalogue.all_games[24], 25);
}

TEST_F(CatalogueTest, PurgeLooksAgainUnderTheLock) {
  // The scan saw game 1 stale; meanwhile another node wrote it afresh.
  auto stale = [](const GameRecord& g) { return is_stale(g.last_activity, kToday); };
  put_game(1, game('w', kToday - 30));
  // The visit now holds the stale record, while the file is replaced on the next line. The purge
  // must judge the file.
  ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
  put_game(1, game('w', kToday, {"BOB", "CAROL"}));
  PurgeResult kept = purge_game_if(1, stale);
  EXPECT_EQ(kept.outcome, PurgeOutcome::kept);
  EXPECT_TRUE(file_exists("GAME001.DAT"));
  EXPECT_TRUE(file_exists("GAME001.HIS"));
  // The result carries the record found under the lock, not the one opened before.
  EXPECT_EQ(kept.latest.last_activity, kToday);
  EXPECT_EQ(text_of(kept.latest.slots[1].name), "CAROL");

  put_game(2, game('w', kToday - 30));
  EXPECT_EQ(purge_game_if(2, stale).outcome, PurgeOutcome::deleted);
  EXPECT_FALSE(file_exists("GAME002.DAT"));
  EXPECT_FALSE(file_exists("GAME002.HIS"));
}

// Which games the start-up clean-up deletes, on a faked clock: a game kept
// alive by exchanges alone is not idle, and a clock set years ahead does not
// wipe the directory.
#include <gtest/gtest.h>

#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"

namespace {

// One visit of `name` on `when`: to the main menu, then an exchange of no
// tiles (a pass) in game 1, then out.
void pass_in_game_one(const DoorDir& dir, const std::string& name, const char* when) {
  Caller c(dir, name, when);
  ASSERT_TRUE(c.to_main_menu());
  ASSERT_TRUE(c.open_game(1, kTurnMenu));
  ASSERT_TRUE(c.exchange(""));
  ASSERT_TRUE(c.see(kGameViewMenu));
  ASSERT_TRUE(c.close_game());
  ASSERT_TRUE(c.leave());
}

bool game_one_listed_on(const DoorDir& dir, const char* when) {
  Caller c(dir, "CAROL KING", when);
  if (!c.to_main_menu()) return false;
  const bool listed = c.door().output().find("Games In Progress :            \x1b[0;35m1 ") != std::string::npos;
  EXPECT_TRUE(c.leave());
  return listed;
}

}  // namespace

TEST(IdleGamesE2E, AGameKeptAliveByExchangesIsNotIdle) {
  DoorDir dir;
  prepare_door(dir, {"ALICE SMITH", "BOB JONES", "CAROL KING"});
  GameRecord g = planned_game({"ALICE SMITH", "BOB JONES"});
  g.last_activity = day_of(2026, 3, 1);  // the last play: 1 March
  g.slots[0].played_day = day_of(2026, 3, 1);
  g.slots[1].played_day = day_of(2026, 2, 28);
  store_game_file(dir, 1, g, "history\r\n");

  pass_in_game_one(dir, "BOB JONES", "2026-03-04 12:00:00");
  pass_in_game_one(dir, "ALICE SMITH", "2026-03-06 12:00:00");
  pass_in_game_one(dir, "BOB JONES", "2026-03-08 12:00:00");
  // Eight days after the last play, but one after the last move.
  EXPECT_TRUE(game_one_listed_on(dir, "2026-03-09 12:00:00"));
  EXPECT_FALSE(game_path(dir, "GAME001.DAT").empty());
  // Eight days after the last move it is idle, and goes.
  EXPECT_FALSE(game_one_listed_on(dir, "2026-03-16 12:00:00"));
  EXPECT_TRUE(game_path(dir, "GAME001.DAT").empty());
}

TEST(IdleGamesE2E, AClockYearsAheadLeavesTheGamesAloneAndTellsTheSysop) {
  DoorDir dir;
  prepare_door(dir, {"CAROL KING"});
  GameRecord g = planned_game({"ALICE SMITH", "BOB JONES"});
  g.last_activity = day_of(2026, 3, 1);
  store_game_file(dir, 1, g, "history\r\n");
  EXPECT_TRUE(game_one_listed_on(dir, "2031-03-02 12:00:00"));
  EXPECT_FALSE(game_path(dir, "GAME001.DAT").empty());
  const std::string log = read_file(dir, "VORMELIN.LOG");
  EXPECT_NE(log.find("GAME001.DAT: last played more than 366 days before today"), std::string::npos) << log;
}

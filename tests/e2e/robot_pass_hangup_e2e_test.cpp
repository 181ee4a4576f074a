// A caller who hangs up while the visit's robots' pass is still going
// through many games: the visit ends at the next game, with status 0 and
// the line put back; the robots' moves stored before it stay, whole, and the
// games not reached are left for the next pass.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/caller.h"
#include "e2e/door_games.h"

using namespace std::chrono_literals;

TEST(RobotPassHangUpE2E, ASighupEarlyInALongPassEndsTheVisitAtTheNextGame) {
  constexpr int kGames = 150;
  DoorDir dir;  // the sample data: vormel.cfg and the English word list
  dir.write("vormelin.ini", kRitaRobot);
  robot_moves_due(dir, kGames);
  dir.write(drop_file_name("CAROL"), door_sys("CAROL"));

  PtyRunner door(dir.path(), door_args("CAROL"), door_clock());
  // Hang up once the pass has stored its first moves.
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (occurrences(dir.exists("VORMELIN.LOG") ? read_file(dir, "VORMELIN.LOG") : "", "\tRita Robot\tplayed ") < 2 &&
         std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
  }
  door.signal(SIGHUP);
  const ExitInfo e = door.wait_exit(10s);
  ASSERT_TRUE(e.exited) << "the pass went on after the hang-up";
  EXPECT_FALSE(e.signalled) << "ended by signal " << e.signal;
  EXPECT_EQ(e.code, 0);
  EXPECT_TRUE(door.line_echo()) << "line left without echo";
  EXPECT_TRUE(door.line_canonical()) << "line left in raw mode";
  EXPECT_EQ(door.output().find("Continue?"), std::string::npos) << "the visit went on to the title screen";

  int moved = 0;
  for (int n = 1; n <= kGames; ++n) {
    GameRecord g;
    ASSERT_TRUE(read_record(dir, game_file(n), g)) << game_file(n);
    EXPECT_EQ(tiles_in_play(g), kBagTiles) << game_file(n);
    const bool robot_moved = g.slots[1].played_day == door_today();
    const bool in_history = history_of(dir, n).find("Rita Robot ") != std::string::npos;
    EXPECT_EQ(robot_moved, in_history) << game_file(n) << ": the record and its history disagree";
    moved += robot_moved;
  }
  EXPECT_GE(moved, 2);
  EXPECT_LT(moved, kGames / 2) << "the pass did not stop at the hang-up";
  const std::string log = read_file(dir, "VORMELIN.LOG");
  EXPECT_NE(log.find("\trobot\t\tpass stopped early: "), std::string::npos) << log;
  EXPECT_NE(log.find("visit ended: hang-up"), std::string::npos) << log;
}

// A robot given a caller's name: the sysop names the robot like a caller
// who already plays. The name is not used for the robot, the caller still
// gets in and plays her own seat, and the sysop is told on the console, in
// VORMELIN.LOG and by `vormsysop check`.
#include <gtest/gtest.h>

#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"

TEST(RobotNamesE2E, ARobotNamedLikeACallerLeavesHerSeatAndHerVisitAlone) {
  DoorDir dir;
  prepare_door(dir, {"ALICE"});
  dir.write("vormelin.ini", "[robot]\r\nenabled = yes\r\nnames = alice\r\nstrength = strong\r\n");
  GameRecord game = planned_game({"ALICE", "BOB"});
  game.reserved = kSeatsMarked;  // a game this door made
  store_game_file(dir, 1, game, "history\r\n");

  Node alice(dir, "ALICE");
  ASSERT_TRUE(alice.to_main_menu()) << "ALICE was turned away as the robot";
  ASSERT_TRUE(alice.open_game(1, kTurnMenu)) << "ALICE does not have her turn";
  ASSERT_TRUE(alice.to_play_confirmation(1));
  alice.type("y");
  ASSERT_TRUE(alice.see(kGameViewMenu));
  ASSERT_TRUE(alice.close_game());
  ASSERT_TRUE(alice.leave());

  GameRecord g;
  ASSERT_TRUE(read_record(dir, "GAME001.DAT", g));
  EXPECT_TRUE(play_on_board(g, 1));
  EXPECT_EQ(occurrences(history_of(dir, 1), "ALICE Played CAT On "), 1);
  const std::string note = "robot name \"ALICE\" is a caller's in game 1; no robot plays under it";
  EXPECT_NE(read_file(dir, "VORMELIN.LOG").find("\tALICE\tproblem: vormelin.ini: " + note), std::string::npos)
      << read_file(dir, "VORMELIN.LOG");

  const ToolRun check = vormsysop(dir, "check");
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_NE(check.out.find(note + "; give the robot another name"), std::string::npos) << check.out;
}

TEST(RobotNamesE2E, ARenamedRobotKeepsItsSeatAndACallerUnderItsOldNameGetsNone) {
  DoorDir dir;  // the sample data: the robot plays from the English list
  dir.write("vormelin.ini", "[robot]\r\nenabled = yes\r\nnames = Otto Robot\r\nstrength = strong\r\n");
  GameRecord game = planned_game({"ALICE", "Rita Robot"});
  game.reserved = kSeatsMarked;
  mark_robot_seat(game, 2, true);  // Rita Robot sat down before the rename
  store_game_file(dir, 1, game, "history\r\n");

  // Rita Robot is no robot's name now, so a caller may call under it.
  Caller rita(dir, "Rita Robot", kDoorMoment);
  ASSERT_TRUE(rita.to_main_menu());
  EXPECT_NE(rita.door().output().find("Games You Are Involved In :    \x1b[0;35m\r\n"), std::string::npos)
      << "the robot's game is listed as the caller's";
  ASSERT_TRUE(rita.open_game(1, kGameViewMenu)) << "the caller was given the robot's seat";
  ASSERT_TRUE(rita.close_game());
  ASSERT_TRUE(rita.leave());

  // The robot made its move in its seat at the start of the visit.
  GameRecord g;
  ASSERT_TRUE(read_record(dir, "GAME001.DAT", g));
  EXPECT_EQ(g.slots[1].played_day, door_today());
  EXPECT_TRUE(marked_robot_seat(g, 2));
  EXPECT_NE(g.slots[0].played_day, door_today()) << "ALICE's seat was played";
  EXPECT_NE(read_file(dir, "VORMELIN.LOG").find("\trobot\tRita Robot\t"), std::string::npos);
}

// Robot players through the real door and the sysop's tool: a robot joins a
// game left waiting at the start of a visit and makes its move, so the
// caller's main menu already shows it; and a robot's move racing a caller's
// play on another node leaves one of them told the game changed, nothing
// lost.
#include <gtest/gtest.h>

#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"

TEST(RobotsE2E, ARobotJoinsAWaitingGameAndMovesBeforeTheCallerSeesTheMenu) {
  DoorDir dir;  // the sample data: vormel.cfg and the English word list
  dir.write("vormelin.ini", kRitaRobot);
  GameRecord waiting = new_game_record("ALICE SMITH", 'y', 2, 4, 1, door_today());
  waiting.last_activity = static_cast<std::uint16_t>(door_today() - 1);
  write_record(dir, "GAME001.DAT", waiting);
  dir.write("GAME001.HIS", "ALICE SMITH Created Game 1\r\n");

  Caller c(dir, "CAROL KING", kDoorMoment);
  ASSERT_TRUE(c.to_main_menu());
  EXPECT_NE(c.door().output().find("Games In Progress :            \x1b[0;35m1 "), std::string::npos);
  ASSERT_TRUE(c.open_game(1, kGameViewMenu));
  // On the player panels like any player.
  EXPECT_NE(c.door().output().find("\x1b[6;52HRita Robot"), std::string::npos);
  ASSERT_TRUE(c.close_game());
  ASSERT_TRUE(c.leave());

  GameRecord g;
  ASSERT_TRUE(read_record(dir, "GAME001.DAT", g));
  EXPECT_EQ(g.status, 'i');
  EXPECT_EQ(text_of(g.slots[1].name), "Rita Robot");
  EXPECT_EQ(g.slots[1].played_day, door_today());
  EXPECT_EQ(tiles_in_play(g), kBagTiles);
  const std::string history = read_file(dir, "GAME001.HIS");
  EXPECT_NE(history.find("\r\n\r\nRita Robot Played "), std::string::npos) << history;
  const std::string log = read_file(dir, "VORMELIN.LOG");
  EXPECT_NE(log.find("\trobot\tRita Robot\tjoined game 1"), std::string::npos) << log;

  // The next visit the same day makes no second move.
  const std::string stored = dir.read("GAME001.DAT");
  Caller again(dir, "CAROL KING", kDoorMoment);
  ASSERT_TRUE(again.to_main_menu());
  ASSERT_TRUE(again.leave());
  EXPECT_EQ(dir.read("GAME001.DAT"), stored);
}

TEST(RobotsE2E, ARobotsMoveRacingACallersPlayLosesNothing) {
  DoorDir dir;
  prepare_door(dir, {"ALICE"});
  store_game_file(dir, 1, planned_game({"ALICE", "Rita Robot"}), "history\r\n");

  // Robots off while ALICE's visit starts; she enters her play and waits at
  // the last question.
  Node alice(dir, "ALICE");
  ASSERT_TRUE(alice.to_main_menu());
  ASSERT_TRUE(alice.open_game(1, kTurnMenu));
  ASSERT_TRUE(alice.to_play_confirmation(1));

  // Meanwhile the sysop's nightly event runs the robots.
  dir.write("vormelin.ini", kRitaRobot);
  const ToolRun robots = vormsysop(dir, "robots");
  EXPECT_EQ(robots.status, 0) << robots.out;
  EXPECT_NE(robots.out.find("Rita Robot: played BED in game 1"), std::string::npos) << robots.out;

  alice.type("y");
  ASSERT_TRUE(alice.see("This Game Was Changed On Another Node, Please Select It Again"));
  alice.type(" ");
  ASSERT_TRUE(alice.see(kMainMenu));
  ASSERT_TRUE(alice.leave());

  GameRecord g;
  ASSERT_TRUE(read_record(dir, "GAME001.DAT", g));
  EXPECT_TRUE(play_on_board(g, 2)) << "the robot's play was lost";
  EXPECT_FALSE(play_on_board(g, 1)) << "ALICE's play was stored over the robot's";
  EXPECT_EQ(tiles_in_play(g), kBagTiles);
  EXPECT_EQ(history_of(dir, 1).find("ALICE Played"), std::string::npos);

  // Her move is still hers to make: the robot's pass left her slot alone.
  EXPECT_NE(g.slots[0].played_day, door_today());
  // A second pass the same day makes no second move.
  const ToolRun again = vormsysop(dir, "robots");
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("0 joined, 0 played"), std::string::npos) << again.out;
}

TEST(RobotsE2E, ABadRobotSettingIsNotedInTheLogAndTheDefaultUsed) {
  DoorDir dir;
  dir.write("vormelin.ini", "[robot]\r\nenabled = yes\r\nstrength = mighty\r\n");
  Caller c(dir, "CAROL KING", kDoorMoment);
  ASSERT_TRUE(c.to_main_menu());
  ASSERT_TRUE(c.leave());
  const std::string log = read_file(dir, "VORMELIN.LOG");
  EXPECT_NE(log.find("problem: vormelin.ini: [robot] strength = \"mighty\" is not expert, strong, medium or weak; medium is used"),
            std::string::npos)
      << log;
}

// A robot given a caller's name: the sysop names the robot like a caller
// who already plays. The name is not used for the robot, the caller still
// gets in and plays her own seat, and the sysop is told on the console, in
// VORMELIN.LOG and by `vormsysop check`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"

namespace {

int sysop(const DoorDir& dir, const std::string& args, std::string& out) {
  const std::string command = "VORMELIN_CLOCK='" + std::string(kDoorMoment) + "' TZ=UTC " + VORMSYSOP_BINARY +
                              " -d '" + dir.path() + "' " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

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

  std::string out;
  EXPECT_EQ(sysop(dir, "check", out), 1) << out;
  EXPECT_NE(out.find(note + "; give the robot another name"), std::string::npos) << out;
}

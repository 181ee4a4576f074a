// The caller's idle limit (vormelin.ini) and time left (the drop file): a
// warning on row 24, then the visit ends as a hang-up does, with the line
// restored, status 0 and nothing unconfirmed stored. The limits are seconds
// here; no test waits minutes.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"

namespace {

using namespace std::chrono_literals;

// A DOOR.SYS for `name` with this many seconds left on line 18.
std::string drop_file_with_seconds(const std::string& name, int seconds) {
  std::vector<std::string> l = door_sys_lines(52, "COM1:", "38400", name, "Some Body");
  l[17] = std::to_string(seconds);
  l[18] = "0";
  l[19] = "GR";
  return join_lines(l, "\r\n");
}

// Game 1 in progress with ALICE SMITH to move (her rack is full, so the
// turn draws nothing).
class LimitsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare_door(dir, {});
    store_game_file(dir, 1, planned_game({"ALICE SMITH", "BOB JONES"}), "history\r\n");
  }
  DoorDir dir;
};

}  // namespace

TEST_F(LimitsE2E, AnIdleCallerIsWarnedThenSentOffWithNothingUnconfirmedStored) {
  dir.write("VORMELIN.INI", "[door]\r\nidle_minutes = 0.05   ; three seconds\r\n");
  Caller a(dir, "ALICE SMITH", kDoorMoment);
  ASSERT_TRUE(a.to_main_menu());
  ASSERT_TRUE(a.open_game(1, kTurnMenu));
  const std::string before = dir.read("GAME001.DAT");
  // The planned play up to its last question, then nothing more.
  ASSERT_TRUE(a.place_word("CAT", 'C', "8", 'D'));
  ASSERT_TRUE(a.see("Is This What You Want ALICE SMITH  <Y/N>"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(a.see("Still There? Press A Key Or The Door Closes Soon", 5s));
  ASSERT_TRUE(a.see("Idle Too Long, Goodbye", 5s));
  ExitInfo e = a.door().wait_exit();
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
  EXPECT_GE(waited, 2s);  // the limit, not a hang-up, ended it
  EXPECT_EQ(dir.read("GAME001.DAT"), before) << "the unconfirmed play was stored";
  EXPECT_EQ(dir.read("GAME001.HIS"), "history\r\n");
  EXPECT_NE(dir.read("VORMELIN.LOG").find("visit ended: idle"), std::string::npos);
}

TEST_F(LimitsE2E, TheCallersTimeLeftEndsTheVisitAndCanBeIgnored) {
  {
    Caller a(dir, "ALICE SMITH", kDoorMoment, drop_file_with_seconds("ALICE SMITH", 3));
    ASSERT_TRUE(a.to_main_menu());
    ASSERT_TRUE(a.see("Your Time Is Up, Goodbye", 6s));
    ExitInfo e = a.door().wait_exit();
    EXPECT_EQ(e.code, 0);
    // Less than two minutes left from the start: warned at the first wait.
    const std::string& out = a.door().output();
    const std::size_t warning = out.find("2 Minutes Or Less Left For This Call");
    EXPECT_NE(warning, std::string::npos);
    EXPECT_LT(warning, out.find("Your Time Is Up, Goodbye"));
    EXPECT_NE(dir.read("VORMELIN.LOG").find("visit ended: time up"), std::string::npos);
  }
  // With honour_time_left = no the same drop file sets no limit.
  dir.write("VORMELIN.INI", "[door]\r\nhonour_time_left = no\r\n");
  Caller b(dir, "ALICE SMITH", kDoorMoment, drop_file_with_seconds("ALICE SMITH", 1));
  ASSERT_TRUE(b.to_main_menu());
  b.door().drain(2500ms);
  EXPECT_EQ(b.door().output().find("Your Time Is Up"), std::string::npos);
  EXPECT_TRUE(b.leave());
}

TEST_F(LimitsE2E, ATimeLeftOfZeroOrBelowSetsNoLimit) {
  // What BBSes write for a caller without a time limit.
  for (int seconds : {0, -5}) {
    SCOPED_TRACE(seconds);
    Caller c(dir, "ALICE SMITH", kDoorMoment, drop_file_with_seconds("ALICE SMITH", seconds));
    ASSERT_TRUE(c.to_main_menu());
    c.door().drain(1500ms);
    EXPECT_EQ(c.door().output().find("2 Minutes Or Less Left"), std::string::npos);
    EXPECT_EQ(c.door().output().find("Your Time Is Up"), std::string::npos);
    EXPECT_TRUE(c.leave());
  }
}

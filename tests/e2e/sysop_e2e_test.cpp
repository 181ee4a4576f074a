// The sysop's tool beside callers on other nodes: a game deleted while a
// caller is about to store a play in it, and the hall-of-fame line of a game
// played to its end, written once however often the results are shown.
#include <gtest/gtest.h>

#include <string>

#include "e2e/door_games.h"

namespace {

TEST(SysopE2E, DeleteWhileACallerConfirmsAPlayTellsTheCallerTheGameChanged) {
  DoorDir dir;
  prepare_door(dir, {"ALICE", "BOB"});
  store_game_file(dir, 1, planned_game({"ALICE", "BOB"}), "ALICE Created Game 1\r\n");

  Node alice(dir, "ALICE");
  ASSERT_TRUE(alice.to_main_menu());
  ASSERT_TRUE(alice.open_game(1, kTurnMenu));
  ASSERT_TRUE(alice.to_play_confirmation(1));

  // The sysop deletes the game while ALICE looks at her play.
  const ToolRun deleted = vormsysop(dir, "delete 1");
  EXPECT_EQ(deleted.status, 0) << deleted.out;
  EXPECT_EQ(deleted.out, "Deleted game 1: GAME001.DAT and GAME001.HIS\n");

  alice.type("y");
  ASSERT_TRUE(alice.see("This Game Was Changed On Another Node, Please Select It Again"));
  alice.type(" ");
  ASSERT_TRUE(alice.see(kMainMenu));
  ASSERT_TRUE(alice.leave());
  // Nothing of her play came back: no game file, no history.
  EXPECT_FALSE(dir.exists("GAME001.DAT"));
  EXPECT_FALSE(dir.exists("GAME001.HIS"));
  const ToolRun list = vormsysop(dir, "list");
  EXPECT_EQ(list.out.substr(0, 13), "0 game files,") << list.out;
}

TEST(SysopE2E, GamePlayedToItsEndIsInTheHallOfFameOnce) {
  DoorDir dir;
  prepare_door(dir, {"ALICE", "BOB"});
  // The bag has run out: ALICE holds A T A I R N I, BOB E D A I R N I.
  GameRecord g = planned_game({"ALICE", "BOB"});
  for (std::int16_t& count : g.bag) count = 0;
  store_game_file(dir, 1, g, "ALICE Created Game 1\r\n");

  // Day 1: ALICE can still play and lays CAT down from C8.
  ASSERT_NO_FATAL_FAILURE(play_at_the_end(dir, "ALICE", 1, 1, "2026-03-02 12:00:00"));
  // BOB cannot; the game waits for ALICE.
  ASSERT_NO_FATAL_FAILURE(pass_at_the_end(dir, "BOB", 1, "Other Players Need To Take There Turn ",
                                          "2026-03-02 13:00:00"));
  EXPECT_FALSE(dir.exists("VORMFAME.TXT"));
  {  // Day 2: ALICE cannot either, and the game is over.
    Caller alice(dir, "ALICE", "2026-03-03 12:00:00");
    ASSERT_TRUE(alice.to_main_menu());
    ASSERT_TRUE(alice.open_game(1, kEndQuestion));
    alice.type("n");
    ASSERT_TRUE(alice.see("ALICE Has Won The Game, With A Grand Score Of "));
    alice.type(" ");
    ASSERT_TRUE(alice.see(kMainMenu));
    // The results again, from the game view menu of the completed game.
    ASSERT_TRUE(alice.open_game(1, kGameViewMenu));
    ASSERT_TRUE(alice.see_results({"ALICE Has Won The Game, With A Grand Score Of "}));
    ASSERT_TRUE(alice.close_game());
    ASSERT_TRUE(alice.leave());
  }
  {  // BOB looks at the results too, the next day.
    Caller bob(dir, "BOB", "2026-03-04 12:00:00");
    ASSERT_TRUE(bob.to_main_menu());
    ASSERT_TRUE(bob.open_game(1, kGameViewMenu));
    ASSERT_TRUE(bob.see_results({"ALICE Has Won The Game"}));
    ASSERT_TRUE(bob.close_game());
    ASSERT_TRUE(bob.leave());
  }
  GameRecord done{};
  ASSERT_TRUE(read_record(dir, "GAME001.DAT", done));
  EXPECT_EQ(done.status, 'c');
  EXPECT_EQ(done.slots[1].total_score, 0);
  // The final scores: ALICE's total less her A I R N I (5), BOB's 0 less
  // E D A I R N I (8); one line, though the results were shown three times.
  const std::string alice_final = std::to_string(done.slots[0].total_score - 5);
  EXPECT_EQ(dir.read("VORMFAME.TXT"),
            "2026-03-03\t1\tTest Words\t2\tALICE\t" + alice_final + "\tBOB\t-8\tALICE\r\n");

  // The bulletin names the winner, from the hall of fame.
  const ToolRun bulletin = vormsysop(dir, "bulletin");
  EXPECT_EQ(bulletin.status, 0) << bulletin.out;
  EXPECT_NE(dir.read("VORMELIN.ASC").find("3/3/2026   Game   1  ALICE won with " + alice_final + "  (BOB -8)"),
            std::string::npos)
      << dir.read("VORMELIN.ASC");
}

}  // namespace

// Several nodes on one door directory: real door processes under ptys,
// interleaved at the moments where one node's write could wipe out
// another's. After every run, every committed play is on the board and in
// the history, and the game still holds its 98 tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "e2e/door_games.h"
#include "e2e/pty_runner.h"
#include "store/game_store.h"

namespace {

const char kChanged[] = "This Game Was Changed On Another Node, Please Select It Again ";

GameRecord read_record(const DoorDir& dir, int number) {
  GameRecord g{};
  EXPECT_TRUE(decode_record(dir.read(game_file_name(number)), g)) << "game " << number << " is not a valid record";
  return g;
}

std::string creation_history(const std::string& creator) {
  return creator + " Created Game 1 On 1/1/2024\r\nDictionary to Use : \r\nTest Words\r\n";
}

// One node commits its play while the other is in a turn of the same game;
// then the other finishes its turn. A turn that changed the game must be
// refused whole, nothing of it on disk; a turn that changed nothing (quit
// with a full rack) has nothing to store and goes back to the menu quietly.
struct SecondMove {
  const char* what;
  void (*finish)(Node& bob);
  bool refused;
};

const SecondMove kSecondMoves[] = {
    {"commits a play", [](Node& bob) { bob.door().send("y"); }, true},
    {"quits the turn", [](Node& bob) {
       bob.door().send("n");  // not this play
       ASSERT_TRUE(bob.see(kTurnMenu));
       bob.door().send("q");
     }, false},
    {"exchanges tiles", [](Node& bob) {
       bob.door().send("n");
       ASSERT_TRUE(bob.see(kTurnMenu));
       bob.door().send("e");
       ASSERT_TRUE(bob.see("What Tiles Do You Want To Exchange?"));
       bob.door().send("AI\r");
       ASSERT_TRUE(bob.see("<Y/N>? "));
       bob.door().send("y");
     }, true},
};

TEST(ConcurrencyE2E, SecondWriterInOneGameIsRefusedAndStoresNothing) {
  for (const SecondMove& move : kSecondMoves) {
    SCOPED_TRACE(move.what);
    DoorDir dir(false);
    prepare_door(dir, {"ALICE", "BOB"});
    store_game_file(dir, 1, planned_game({"ALICE", "BOB"}), creation_history("ALICE"));

    Node alice(dir, "ALICE"), bob(dir, "BOB");
    ASSERT_TRUE(alice.to_main_menu());
    ASSERT_TRUE(bob.to_main_menu());
    ASSERT_TRUE(alice.open_game(1, kTurnMenu));
    ASSERT_TRUE(bob.open_game(1, kTurnMenu));
    ASSERT_TRUE(alice.to_play_confirmation(1));
    ASSERT_TRUE(bob.to_play_confirmation(2));

    alice.door().send("y");
    ASSERT_TRUE(alice.see(kGameViewMenu));
    const std::string after_alice = dir.read("GAME001.DAT");
    const std::string history_after_alice = history_of(dir, 1);

    move.finish(bob);
    if (move.refused) {
      ASSERT_TRUE(bob.see(kChanged));
      bob.door().send(" ");
    }
    ASSERT_TRUE(bob.see(kMainMenu));
    EXPECT_EQ(bob.door().output().find(kChanged) != std::string::npos, move.refused);

    EXPECT_EQ(dir.read("GAME001.DAT"), after_alice) << "the refused turn changed the game file";
    EXPECT_EQ(history_of(dir, 1), history_after_alice) << "the refused turn wrote history";
    GameRecord g = read_record(dir, 1);
    EXPECT_TRUE(play_on_board(g, 1));
    EXPECT_FALSE(play_on_board(g, 2));
    EXPECT_EQ(tiles_in_play(g), kBagTiles);
    EXPECT_EQ(occurrences(history_of(dir, 1), "ALICE Played CAT On "), 1);
    EXPECT_EQ(occurrences(history_of(dir, 1), "BOB "), 0);

    // Selected again, the game is Bob's to play, with Alice's word in place.
    ASSERT_TRUE(bob.open_game(1, kTurnMenu));
    ASSERT_TRUE(bob.to_play_confirmation(2));
    bob.door().send("y");
    ASSERT_TRUE(bob.see(kGameViewMenu));
    g = read_record(dir, 1);
    EXPECT_TRUE(play_on_board(g, 1));
    EXPECT_TRUE(play_on_board(g, 2));
    EXPECT_EQ(tiles_in_play(g), kBagTiles);
    EXPECT_EQ(occurrences(history_of(dir, 1), "ALICE Played CAT On "), 1);
    EXPECT_EQ(occurrences(history_of(dir, 1), "BOB Played BED On "), 1);
  }
}

TEST(ConcurrencyE2E, TwoCallersJoiningOneGameOnlyOneGetsTheLastSeat) {
  DoorDir dir(false);
  prepare_door(dir, {"CAROL", "ALICE", "BOB"});
  GameRecord waiting = new_game_record("CAROL", 'n', 2, 2, 1, door_today());
  store_game_file(dir, 1, waiting, creation_history("CAROL"));

  Node alice(dir, "ALICE"), bob(dir, "BOB");
  ASSERT_TRUE(alice.to_main_menu());
  ASSERT_TRUE(bob.to_main_menu());
  ASSERT_TRUE(alice.open_game(1, "Join This Game <Y/N>? "));
  ASSERT_TRUE(bob.open_game(1, "Join This Game <Y/N>? "));
  alice.door().send("y");
  bob.door().send("y");
  ASSERT_TRUE(alice.see("Start The Game Now"));
  ASSERT_TRUE(bob.see("Start The Game Now"));
  // Both vote at once; the game is full with either of them.
  alice.door().send("n");
  bob.door().send("n");
  alice.door().drain(std::chrono::milliseconds(400));
  bob.door().drain(std::chrono::milliseconds(400));
  const bool alice_in = alice.door().output().find("Ready To Go!") != std::string::npos;
  const bool bob_in = bob.door().output().find("Ready To Go!") != std::string::npos;
  EXPECT_NE(alice_in, bob_in) << "exactly one caller must get the seat";
  Node& refused = alice_in ? bob : alice;
  EXPECT_NE(refused.door().output().find(kChanged), std::string::npos) << refused.door().output();

  GameRecord g = read_record(dir, 1);
  EXPECT_EQ(g.status, 'i');
  EXPECT_EQ(text_of(g.slots[0].name), "CAROL");
  EXPECT_EQ(text_of(g.slots[1].name), alice_in ? "ALICE" : "BOB");
  EXPECT_EQ(text_of(g.slots[2].name), kNoPlayer);
  EXPECT_EQ(tiles_in_play(g), kBagTiles);
}

TEST(ConcurrencyE2E, FourCallersCreatingAtOnceGetFourGames) {
  const std::vector<std::string> names = {"ALICE", "BOB", "CAROL", "DAVE"};
  DoorDir dir(false);
  prepare_door(dir, names);
  std::vector<std::unique_ptr<Node>> callers;
  for (const std::string& n : names) callers.push_back(std::make_unique<Node>(dir, n));
  for (auto& c : callers) ASSERT_TRUE(c->to_main_menu());
  for (auto& c : callers) {
    c->door().send("c");
    ASSERT_TRUE(c->see("Create A New Game <Y/N> "));
    c->door().send("y24");
    ASSERT_TRUE(c->see("Choice <1-1>"));
    c->door().send("1");
    ASSERT_TRUE(c->see("Wait For More Players To Sign Up <Y/N>? "));
  }
  // Every node has the same empty catalogue and picks game 1; all answer now.
  for (auto& c : callers) c->door().send("n");
  for (auto& c : callers) ASSERT_TRUE(c->see(" Created"));

  std::vector<std::string> creators;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(dir.exists(game_file_name(n)));
    GameRecord g = read_record(dir, n);
    const std::string creator(text_of(g.slots[0].name));
    creators.push_back(creator);
    EXPECT_EQ(tiles_in_play(g), kBagTiles);
    EXPECT_EQ(history_of(dir, n).rfind(creator + " Created Game " + std::to_string(n) + " On ", 0), 0u)
        << history_of(dir, n);
    // Each caller was told the number it got.
    for (auto& c : callers) {
      if (c->name() == creator) {
        EXPECT_NE(c->door().output().find("Game " + std::to_string(n) + " Created"), std::string::npos);
      }
    }
  }
  std::sort(creators.begin(), creators.end());
  EXPECT_EQ(creators, names) << "a game replaced another";
  EXPECT_FALSE(dir.exists(game_file_name(5)));
}


TEST(ConcurrencyE2E, EightCallersCreatingAtOnceNeverPassTheLimitOfGames) {
  const std::vector<std::string> names = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"};
  DoorDir dir;
  prepare_door(dir, names);
  // 22 games already: every node's scan sees room for three more.
  for (int n = 1; n <= 22; ++n) store_game_file(dir, n, planned_game({"X", "Y"}), "history\r\n");
  std::vector<std::unique_ptr<Node>> callers;
  for (const std::string& name : names) callers.push_back(std::make_unique<Node>(dir, name));
  for (auto& c : callers) ASSERT_TRUE(c->to_main_menu());
  for (auto& c : callers) {
    c->door().send("c");
    ASSERT_TRUE(c->see("Create A New Game <Y/N> "));
    c->door().send("y241");
    ASSERT_TRUE(c->see("Wait For More Players To Sign Up <Y/N>? "));
  }
  for (auto& c : callers) c->door().send("n");
  int created = 0, refused = 0;
  for (auto& c : callers) {
    // "Game 23 Created" or "Sorry, the Maximum Number Of Games Are Created".
    ASSERT_TRUE(c->see(" Created"));
    const std::string& out = c->door().output();
    if (out.find("Sorry, the Maximum Number Of Games Are Created") != std::string::npos) {
      ++refused;
    } else {
      ++created;
    }
  }
  EXPECT_EQ(created, 3);
  EXPECT_EQ(refused, 5);
  int games = 0;
  for (int n = 1; n <= 40; ++n) games += dir.exists(game_file_name(n)) ? 1 : 0;
  EXPECT_EQ(games, 25);
}

}  // namespace

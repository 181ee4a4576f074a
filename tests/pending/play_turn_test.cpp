#include <gtest/gtest.h>

#include <string>

#include "play/dispatch.h"
#include "screen/ansi.h"
#include "support/game_fixture.h"

namespace {

// A turn of JOHN DOE (slot 1) against BOB, with a small sorted dictionary.
class TurnTest : public GameTest {
 protected:
  TurnTest() {
    set_caller("JOHN DOE");
    set_text(game.slots[0].name, "JOHN DOE");
    set_text(game.slots[0].rack, "XWORDEA");
    set_text(game.slots[1].rack, "ABCDEFG");
    for (int i = 0; i < 26; ++i) game.bag[i] = 0;
    game.bag[4] = 84;  // 84 + 14 on the racks: 98 tiles
    write_file("WORDS.TXT", "AXE\r\nDEW\r\nQUIZ\r\nWORD\r\nZOO\r\n");
    v.config.search_mode = 'Y';
    v.config.dictionary_count = 1;
    set_text(v.config.dictionaries[0].file_name, "WORDS.TXT");
    set_text(v.config.dictionaries[0].description, "Test words");
    v.catalogue.your_turn[0] = 1;
    v.catalogue.your_turn[1] = 4;
  }
  // Keys of one play of WORD Across from E8, up to the final confirmation.
  static std::string play_word() { return "pWORD\ryE8a"; }
  std::string history() { return read_file("GAME001.HIS"); }
};

}  // namespace

TEST_F(TurnTest, ConfirmedPlayIsCommittedByteForByte) {
  store();
  write_file("GAME001.HIS", "JOHN DOE Created Game 1 On 12/25/1994\r\n");
  keys(play_word() + "Y" + "q");
  dispatch_game(v, name);

  GameRecord expect = game;
  lay(expect, 4, 7, 'A', "WORD");
  set_text(expect.slots[0].last_word, "WORD");
  set_text(expect.slots[0].rack, "X0000EA");
  expect.slots[0].last_points = 16;
  expect.slots[0].total_score = 16;
  expect.slots[0].played_day = kToday;
  expect.last_activity = kToday;
  EXPECT_EQ(read_file("GAME001.DAT"), bytes_of(expect));
  EXPECT_EQ(visible(history()), visible("JOHN DOE Created Game 1 On 12/25/1994\r\n"
                                        "\r\n\r\nJOHN DOE Played WORD On 12/26/1994 \r\n"
                                        "For 16 Points.  Total Score = 16"));
  EXPECT_EQ(v.catalogue.your_turn[0], 0);  // the game left the list
  EXPECT_EQ(v.catalogue.your_turn[1], 4);
  EXPECT_NE(take_output().find("Is This What You Want JOHN DOE  <Y/N>"), std::string::npos);
}

TEST_F(TurnTest, DeclinedPlacementSetsLastPointsBackAndKeepsTheBoard) {
  game.slots[0].last_points = 7;
  store();
  std::string before = read_file("GAME001.DAT");
  keys(play_word() + "x" + "q");  // decline, then quit at the menu
  dispatch_game(v, name);
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_EQ(v.game.slots[0].last_points, 7);
  EXPECT_FALSE(file_exists("GAME001.HIS"));
}

TEST_F(TurnTest, RefusedWordAsksToTryAgainUntilYOrN) {
  store();
  std::string before = read_file("GAME001.DAT");
  keys("pZOO\ryG8a ");   // a legal word the rack cannot supply; a key
  keys("xzY");            // try again: x and z ignored, Y
  keys("q");              // redraw and menu: quit
  dispatch_game(v, name);
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_EQ(v.game.slots[0].last_points, 0);
  std::string out = take_output();
  std::string ask = "\x1b[1;1H\x1b[1;33m" + std::string(BLANK_74) +
                    "\x1b[1;1HDo you want to try again?  <Y/N> ";
  std::size_t first = out.find(ask);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find("You don't have the correct letters to play ZOO "), std::string::npos);
  // Asked three times: after the refusal, after x and after z.
  EXPECT_NE(out.find(ask + ask + ask), std::string::npos);
}

TEST_F(TurnTest, HangUpAtAnyPromptOfATurnWritesNothing) {
  store();
  std::string before = read_file("GAME001.DAT");
  std::string script = play_word() + "Y";
  for (std::size_t cut = 0; cut < script.size(); ++cut) {
    ASSERT_EQ(read_game(v, name), GameRead::ok);
    keys(script.substr(0, cut));
    expect_end(EndReason::hang_up, [&] { dispatch_game(v, name); });
    EXPECT_EQ(read_file("GAME001.DAT"), before) << "cut after " << cut << " keys";
    EXPECT_FALSE(file_exists("GAME001.HIS")) << "cut after " << cut << " keys";
  }
}

TEST_F(TurnTest, WhoMayMove) {
  struct Case {
    const char* caller;
    const char* slot2;
    std::uint16_t slot1_day, slot2_day;
    int player;
  } cases[] = {
      {"JOHN DOE", "BOB", kToday - 1, kToday - 1, 1},
      {"JOHN DOE", "BOB", 3, kToday - 1, 1},                // long ago
      {"JOHN DOE", "BOB", kToday, kToday - 1, 0},           // moved today
      {"CAROL", "BOB", kToday - 1, kToday - 1, 0},          // no player
      {"john doe", "BOB", kToday - 1, kToday - 1, 0},       // case counts
      {"JOHN DOE", "JOHN DOE", kToday - 1, kToday - 1, 2},  // the higher slot plays
      {"JOHN DOE", "JOHN DOE", kToday - 1, kToday, 1},
  };
  for (const Case& c : cases) {
    set_caller(c.caller);
    set_text(game.slots[1].name, c.slot2);
    game.slots[0].played_day = c.slot1_day;
    game.slots[1].played_day = c.slot2_day;
    store();
    keys("q");  // quits the turn menu or the view menu
    dispatch_game(v, name);
    EXPECT_EQ(v.player_index, c.player) << c.caller << " " << c.slot2;
    std::string out = take_output();
    EXPECT_EQ(out.find("Choice: (P,R,E,H,I,Q)? ") != std::string::npos, c.player != 0);
    EXPECT_EQ(out.find("Choice: (H,W,Q)? ") != std::string::npos, c.player == 0);
  }
}

TEST_F(TurnTest, TurnStartFillsOnlyTheEmptyPositions) {
  set_text(game.slots[0].rack, "AB0D0F0");
  game.bag[4] = 87;  // the racks hold 11 tiles now
  store();
  keys("q");
  dispatch_game(v, name);
  GameRecord stored{};
  ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
  EXPECT_EQ(std::string(stored.slots[0].rack), "ABEDEFE");  // only E left in the bag
  EXPECT_EQ(stored.bag[4], 84);
  EXPECT_EQ(stored.slots[0].played_day, kToday - 1);  // quitting uses no move
}

TEST_F(TurnTest, ExchangeUsesUpTheTurnBeforeAnythingElseCanHappen) {
  set_text(game.slots[0].rack, "AEBECEG");
  game.bag[4] = 81;
  store();
  keys("eee\ry");  // then the caller hangs up in the game view menu
  expect_end(EndReason::hang_up, [&] { dispatch_game(v, name); });
  GameRecord stored{};
  ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
  EXPECT_EQ(std::string(stored.slots[0].rack), "A0B0CEG");
  EXPECT_EQ(stored.bag[4], 83);
  EXPECT_EQ(stored.slots[0].played_day, kToday);
  EXPECT_EQ(visible(history()),
            visible("\r\n\r\nJOHN DOE Exchanged Tiles On 12/26/1994  (Lost Turn)\r\n"));
}

TEST_F(TurnTest, DeclinedExchangeChangesNothingAndAPassStillCounts) {
  store();
  keys("eE\rn");    // declined: back to the menu
  keys("e\ryq");    // a pass, then quit the view menu
  dispatch_game(v, name);
  GameRecord stored{};
  ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
  GameRecord expect = game;
  expect.slots[0].played_day = kToday;
  EXPECT_EQ(bytes_of(stored), bytes_of(expect));
  EXPECT_EQ(visible(history()),
            visible("\r\n\r\nJOHN DOE Exchanged Tiles On 12/26/1994  (Lost Turn)\r\n"));
}

TEST_F(TurnTest, TilesStayNinetyEightThroughManyTurns) {
  // A fresh game: both racks empty, the full bag; the first turn plays WORD
  // if its rack allows, every other turn exchanges random letters.
  game = new_game_record("JOHN DOE", 'y', 2, 2, 1, kToday);
  game.status = 'i';
  set_text(game.slots[1].name, "BOB");
  store();
  std::uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  auto count = [&] {
    int n = tiles_in_bag(v.game);
    for (const PlayerSlot& s : v.game.slots)
      for (int i = 0; i < 7; ++i) n += s.rack[i] != '0' ? 1 : 0;
    for (int c = 0; c < kBoardCells; ++c) n += holds_letter(v.game.board[c]) ? 1 : 0;
    return n;
  };
  for (int turn = 0; turn < 300; ++turn) {
    v.today = static_cast<std::uint16_t>(kToday + turn / 2);
    clock.advance_days(turn % 2);
    set_caller(turn % 2 == 0 ? "JOHN DOE" : "BOB");
    ASSERT_EQ(read_game(v, name), GameRead::ok);
    std::string typed;
    for (std::uint32_t k = next() % 9; k > 0; --k) typed.push_back(static_cast<char>('A' + next() % 26));
    keys("e" + typed.substr(0, 7) + (typed.size() < 7 ? "\r" : "") + "yq");
    dispatch_game(v, name);
    ASSERT_EQ(count(), kBagTiles) << "turn " << turn;
    ASSERT_EQ(term.keys_left(), 0u) << "turn " << turn;
  }
}

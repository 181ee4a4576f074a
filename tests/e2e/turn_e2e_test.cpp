// The real door opens a game in progress written as a fixture file, the
// caller plays a word that forms a cross-word, confirms it, and the stored
// record and history file are checked byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/caller.h"
#include "store/record.h"

namespace {

const char kHistoryBefore[] =
    "ALICE SMITH Created Game 4 On 3/1/2026\r\n"
    "Dictionary to Use : \r\n"
    "American English (about 110,000 words of 2 to 15 letters)\r\n"
    "\r\n\r\nALICE SMITH Played WORD On 3/2/2026 \r\n"
    "For 16 Points.  Total Score = 16";

// Game 4 on 3 March 2026: Alice played WORD across from E8 yesterday; Bob,
// in slot 2, has not moved yet and holds TASKERQ.
GameRecord fixture_game() {
  const std::uint16_t mar1 = day_of(2026, 3, 1), mar2 = day_of(2026, 3, 2);
  GameRecord g = new_game_record("ALICE SMITH", 'y', 2, 2, 1, mar1);
  g.status = 'i';
  g.last_activity = mar2;
  std::memcpy(g.board + 7 * 15 + 4, "WORD", 4);
  set_text(g.slots[1].name, "BOB JONES");
  g.slots[1].vote = 'y';
  g.slots[0].played_day = mar2;
  g.slots[1].played_day = mar1;
  set_text(g.slots[0].last_word, "WORD");
  g.slots[0].last_points = 16;
  g.slots[0].total_score = 16;
  for (char c : std::string("WORD")) --g.bag[c - 'A'];
  set_text(g.slots[0].rack, "0000SET");
  for (char c : std::string("SET")) --g.bag[c - 'A'];
  set_text(g.slots[1].rack, "TASKERQ");
  for (char c : std::string("TASKERQ")) --g.bag[c - 'A'];
  return g;
}

// A door directory holding game 4 and its history, with Bob to move.
class TurnE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tiles_in_play(before), kBagTiles);
    write_record(dir, "GAME004.DAT", before);
    dir.write("GAME004.HIS", kHistoryBefore);
  }

  DoorDir dir;
  const GameRecord before = fixture_game();
};

TEST_F(TurnE2E, PlayedWordIsStoredWithItsCrossWordAndHistoryEntry) {

  // AS down from I7: A on a double-letter square, S beside the D of WORD, so
  // WORDS is formed across. AS: 1 x 2 + 1 = 3; WORDS at its plain 9: 12.
  {
    Caller b(dir, "BOB JONES", "2026-03-03 18:30:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(4, kTurnMenu));
    b.type("P");
    ASSERT_TRUE(b.see("Your Word? \""));
    b.type("As\r");
    ASSERT_TRUE(b.see("Do you want to play the word \""));
    b.type("Y");
    ASSERT_TRUE(b.see("Input Location Across <A..O> :"));
    b.type("i");
    ASSERT_TRUE(b.see("Input Location Down <1..15> :"));
    b.type("7");
    ASSERT_TRUE(b.see("Input Directon <A>cross <D>own :"));
    b.type("d");
    ASSERT_TRUE(b.see("Checking WORDS "));
    ASSERT_TRUE(b.see("Is This What You Want BOB JONES  <Y/N>"));
    b.type("Y");
    ASSERT_TRUE(b.see(kGameViewMenu));
    b.type("h");
    ASSERT_TRUE(b.see("BOB JONES Played AS On 3/3/2026 "));
    ASSERT_TRUE(b.see("For 12 Points.  Total Score = 12"));
    b.type(" ");
    ASSERT_TRUE(b.see(kGameViewMenu));
    ASSERT_TRUE(b.close_game());
    ASSERT_TRUE(b.leave());
  }

  GameRecord expected = before;
  expected.board[6 * 15 + 8] = 'A';
  expected.board[7 * 15 + 8] = 'S';
  expected.last_activity = day_of(2026, 3, 3);
  PlayerSlot& bob = expected.slots[1];
  set_text(bob.last_word, "AS");
  set_text(bob.rack, "T00KERQ");
  bob.last_points = 12;
  bob.total_score = 12;
  bob.played_day = day_of(2026, 3, 3);

  const std::string stored = read_file(dir, "GAME004.DAT");
  ASSERT_EQ(stored.size(), kRecordSize);
  const RecordBytes want = encode_record(expected);
  EXPECT_EQ(stored, std::string(reinterpret_cast<const char*>(want.data()), want.size()));
  GameRecord got{};
  ASSERT_TRUE(decode_record(stored, got));
  EXPECT_EQ(tiles_in_play(got), kBagTiles);
  EXPECT_EQ(read_file(dir, "GAME004.HIS"),
            std::string(kHistoryBefore) +
                "\r\n\r\nBOB JONES Played AS On 3/3/2026 \r\nFor 12 Points.  Total Score = 12");
}

// A caller who drops the line right after an exchange has still used the
// day's move: the stored record never lets the same player exchange twice.
TEST_F(TurnE2E, HangUpAfterAnExchangeKeepsTheTurnUsedUp) {
  {
    Caller b(dir, "BOB JONES", "2026-03-03 18:30:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(4, kTurnMenu));
    ASSERT_TRUE(b.exchange("q"));
    ASSERT_TRUE(b.see(kGameViewMenu));
    b.door().hang_up();
    ExitInfo e = b.door().wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
  }
  GameRecord got{};
  ASSERT_TRUE(read_record(dir, "GAME004.DAT", got));
  EXPECT_EQ(text_of(got.slots[1].rack), "TASKER0");
  EXPECT_EQ(got.slots[1].played_day, day_of(2026, 3, 3));
  EXPECT_EQ(got.bag['Q' - 'A'], before.bag['Q' - 'A'] + 1);
  EXPECT_EQ(tiles_in_play(got), kBagTiles);
  EXPECT_EQ(read_file(dir, "GAME004.HIS"),
            std::string(kHistoryBefore) + "\r\n\r\nBOB JONES Exchanged Tiles On 3/3/2026  (Lost Turn)\r\n");
}

}  // namespace

// The draw at the start of a turn is stored before the turn is shown: a
// caller who hangs up at the turn menu gets the same tiles next time, and
// the bag is not drawn from again.
TEST_F(TurnE2E, TheDrawSurvivesAHangUpAtTheTurnMenu) {
  GameRecord g = before;
  set_text(g.slots[1].rack, "TA00E00");  // four tiles played yesterday
  for (char c : std::string("SKRQ")) ++g.bag[c - 'A'];
  write_record(dir, "GAME004.DAT", g);
  GameRecord drawn;
  {
    Caller b(dir, "BOB JONES", "2026-03-03 18:30:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(4, kTurnMenu));
    b.door().hang_up();
    EXPECT_EQ(b.door().wait_exit().code, 0);
    ASSERT_TRUE(read_record(dir, "GAME004.DAT", drawn));
  }
  EXPECT_EQ(std::string(drawn.slots[1].rack).find('0'), std::string::npos) << drawn.slots[1].rack;
  EXPECT_EQ(std::string(drawn.slots[1].rack, 2), "TA");
  EXPECT_EQ(drawn.slots[1].rack[4], 'E');
  EXPECT_EQ(tiles_in_play(drawn), kBagTiles);
  EXPECT_EQ(drawn.slots[1].played_day, g.slots[1].played_day);  // no move was made
  EXPECT_EQ(read_file(dir, "GAME004.HIS"), kHistoryBefore);

  // Later the same day, on another second (another seed for a draw): the
  // same rack, the bag as it was.
  Caller again(dir, "BOB JONES", "2026-03-03 19:45:10");
  ASSERT_TRUE(again.to_main_menu());
  ASSERT_TRUE(again.open_game(4, kTurnMenu));
  again.type("q");
  ASSERT_TRUE(again.see(kMainMenu));
  ASSERT_TRUE(again.leave());
  GameRecord after;
  ASSERT_TRUE(read_record(dir, "GAME004.DAT", after));
  EXPECT_STREQ(after.slots[1].rack, drawn.slots[1].rack);
  EXPECT_EQ(std::memcmp(after.bag, drawn.bag, sizeof after.bag), 0);
}

/*
 * Runs show_history, game_view_menu and ask_can_play against a scripted keyboard and compares what
 * they draw. SetUp stores the game; a test that changes the record stores it again, and keys are
 * queued before the call that reads them. Output is then taken and compared, often through
 * visible(), while keys_left() shows how many keys the call really used.
 */
#include <gtest/gtest.h>

#include <string>

#include "endgame/results.h"
#include "endgame/view_menu.h"
#include "screen/ansi.h"
#include "support/game_fixture.h"

namespace {

// Game 1 is the current game; its history file is GAME001.HIS.
class HistoryTest : public GameTest {
 protected:
  void SetUp() override { store(); }
};

std::string lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

// Both ends are included, so shown(24, 25) gives two lines; a start above the end gives an empty
// string.
std::string shown(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

const std::string kCleared = std::string(ANSI_CLS) + ANSI_MAGENTA;
const std::string kMore = "\x1b[0;36mMore <Y/N>? \r\n";

}  // namespace

TEST_F(HistoryTest, TwentyThreeLinesAskForMoreBeforeTheEnd) {
  write_file("GAME001.HIS", lines(23));
  keys("xz");  // x at More, z for the final wait
  show_history(v);
  // The 23rd line fills the page, so the prompt comes although no line follows it.
  EXPECT_EQ(visible(take_output()), visible(kCleared + "\r" + shown(1, 23) + kMore + ANSI_MAGENTA));
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(v.game.number(), 1);
}

TEST_F(HistoryTest, NoAtMoreReturnsWithoutAnotherKey) {
  write_file("GAME001.HIS", lines(30));
  keys("Nq");
  show_history(v);
  EXPECT_EQ(visible(take_output()), visible(kCleared + "\r" + shown(1, 23) + kMore));
  EXPECT_EQ(term.keys_left(), 1u);
}

TEST_F(HistoryTest, SecondPageFollowsAndEndsWithAWait) {
  write_file("GAME001.HIS", lines(25) + "last");
  // The only key answers More. The final wait then finds none left, and the hang-up it ends with
  // proves that the wait took place.
  keys(" ");
  expect_end(EndReason::hang_up, [&] { show_history(v); });
  EXPECT_EQ(visible(take_output()), visible(kCleared + "\r" + shown(1, 23) + kMore + ANSI_MAGENTA +
                                            shown(24, 25) + "last"));
}

TEST_F(HistoryTest, ALongHistoryIsShownFromItsLast64KBAndSaysSo) {
  std::string big;
  for (int i = 1; big.size() < 200 * 1024; ++i) big += "entry " + std::to_string(i) + " of a long game\r\n";
  const std::string file = big + "the last move";
  write_file("GAME001.HIS", file);
  keys("xnz");
  show_history(v);
  const std::string out = take_output();
  const std::string head = kCleared + "\r(This History Is Long: Only Its Last 64 KB Are Shown)\r\nentry ";
  ASSERT_EQ(visible(out.substr(0, head.size())), visible(head));
  // The first entry shown is a whole line, from the last 64 KB of the file.
  const std::size_t shown_from = file.find('\n', file.size() - 64 * 1024 - 1) + 1;
  // The search starts one byte before the last 64 KB, so an entry beginning exactly at that
  // boundary still counts as whole; otherwise the cut entry is skipped.
  const std::string first_entry = file.substr(shown_from, file.find('\r', shown_from) - shown_from);
  // The 6 is the length of "entry ", which closes head and also opens the entry.
  EXPECT_EQ(out.substr(head.size() - 6, first_entry.size()), first_entry);
  // 22 entries and the note make the first page; n ends it at once.
  EXPECT_TRUE(out.ends_with(kMore)) << visible(out.substr(out.size() - 40));
  EXPECT_EQ(term.keys_left(), 1u);
}

TEST_F(HistoryTest, MissingHistoryClearsTheScreenAndWaitsForNothing) {
  // With no keys queued, a wait here would end the session instead of returning.
  show_history(v);
  EXPECT_EQ(visible(take_output()), visible(kCleared));
  EXPECT_EQ(v.game.number(), 1);
}

TEST_F(HistoryTest, ViewMenuTakesUpperCaseQuitAndIgnoresOtherKeys) {
  store();
  // The zero byte is added by itself because a C string would stop at it. The menu is drawn at the
  // start, after x and after the arrow's two bytes, three times in all; P read as a separate key
  // would make a fourth.
  keys(std::string("x") + '\0' + "PQ");  // the down arrow's code P is no key here
  game_view_menu(v);
  std::string menu =
      "\x1b[16;39H\x1b[1;33mH\x1b[0;36mistory  \x1b[1;33mW\x1b[0;36minner"
      "\x1b[17;39H\x1b[1;33mQ\x1b[0;36muit \x1b[1;33m\x1b[1;1H" +
      std::string(BLANK_74) + "\x1b[1;1HChoice: (H,W,Q)? ";
  EXPECT_EQ(visible(take_output()), visible(menu + menu + menu));
}

TEST_F(HistoryTest, WinnerOfARunningGameSaysItIsNotCompleted) {
  store();
  keys("w q");
  game_view_menu(v);
  // The cursor move that opens the menu follows the notice directly, so the match also proves that
  // the menu is drawn again.
  EXPECT_NE(take_output().find("\x1b[1;1HThis Game Is Not Completed\x1b[16;39H"), std::string::npos);
}

TEST_F(HistoryTest, CanPlayYesChangesNothing) {
  game.slots[0].can_play = 'N';  // asked again every turn, stays N
  store();
  // The x is passed over without drawing anything, and the question is not repeated.
  keys("xY");
  EXPECT_EQ(ask_can_play(v, 1), 'Y');
  EXPECT_EQ(record_bytes(v.game.record), record_bytes(game));
  EXPECT_EQ(visible(take_output()),
            visible("\x1b[1;1H" + std::string(BLANK_74) +
                    "\x1b[1;1HAll Letters Have Been Distributed, Can You Play A Word? <Y/N>"));
}

TEST_F(HistoryTest, CanPlayNoWhileAnotherPlayerMayStillMove) {
  game.slots[1].played_day = kToday;
  store();
  keys("n ");
  // Players count from 1, so player 1 is slots[0]; the lower-case answer comes back as a capital.
  EXPECT_EQ(ask_can_play(v, 1), 'N');
  EXPECT_EQ(v.game.record.slots[0].can_play, 'N');
  EXPECT_EQ(v.game.record.status, 'i');
  EXPECT_NE(take_output().find("\x1b[1;1HOther Players Need To Take There Turn "), std::string::npos);
  EXPECT_EQ(term.keys_left(), 0u);
}

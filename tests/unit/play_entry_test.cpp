#include <gtest/gtest.h>

#include <string>

#include "play/dispatch.h"
#include "play/word_entry.h"
#include "screen/ansi.h"
#include "support/game_fixture.h"

namespace {

class EntryTest : public GameTest {
 protected:
  EntryTest() { v.player_index = 1; }
  const std::string home = "\x1b[1;1H";
  const std::string erased = home + BLANK_74 + home;
};

std::string with_nul(std::string_view a, std::string_view b) {
  return std::string(a) + '\0' + std::string(b);
}

}  // namespace

TEST_F(EntryTest, TurnMenuKeysInEitherCase) {
  struct Case {
    std::string keys;
    char result;
  } cases[] = {{"p", 'k'}, {"P", 'k'}, {"q", 'q'}, {"Q", 'q'}, {"z7\rq", 'q'},
               // extended keys are no choice: down arrow's code is P, PgDn's Q
               {with_nul("", "P") + "q", 'q'}, {with_nul("", "Q") + "P", 'k'}};
  store();
  for (const Case& c : cases) {
    keys(c.keys);
    EXPECT_EQ(turn_menu(v, 1, name), c.result) << visible(c.keys);
    EXPECT_EQ(term.keys_left(), 0u) << visible(c.keys);
  }
}

TEST_F(EntryTest, TurnMenuDrawsItsThreeLinesAndPrompt) {
  store();
  keys("q");
  turn_menu(v, 1, name);
  EXPECT_EQ(visible(take_output()),
            visible("\x1b[16;39H\x1b[1;33mP\x1b[0;36mlay Word  \x1b[1;33mR\x1b[0;36me-Arrange Tiles"
                    "\x1b[17;39H\x1b[1;33mE\x1b[0;36mxchange Tiles \x1b[0;32m(\x1b[0;31mLose Turn"
                    "\x1b[0;32m)"
                    "\x1b[18;39H\x1b[1;33mH\x1b[0;36melp\x1b[18;45H\x1b[0;36mH\x1b[1;33mi"
                    "\x1b[0;36mstory  \x1b[1;33mQ\x1b[0;36muit\x1b[1;33m" +
                    erased + "Choice: (P,R,E,H,I,Q)? "));
}

// Entry is driven up to the confirmation; an answer other than y starts
// again, and the scripted caller then hangs up, so no lookup runs.
TEST_F(EntryTest, WordEntryKeys) {
  struct Case {
    std::string keys;
    std::string echo;   // what the field shows, after the cursor is placed
    std::string word;   // the word the confirmation shows
  } cases[] = {
      {"cat\r", "CAT", "CAT"},
      {"C1 a-T\r", "CAT", "CAT"},
      {"\bCAX\bT\r", "CAX\b \bT", "CAT"},
      {with_nul("CAX", "K") + "T\r", "CAX\b \bT", "CAT"},       // left arrow deletes
      {with_nul("CA", "M") + "T\r", "CAT", "CAT"},             // right arrow does nothing
      {"\r", "", ""},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},  // 15th letter ends it
  };
  for (const Case& c : cases) {
    keys(c.keys + "n");
    char word[16];
    expect_end(EndReason::hang_up, [&] { enter_word(v, word); });
    std::string field = "\x1b[1;1H\x1b[1;33m" + std::string(BLANK_80) +
                        "\x1b[1;1HYour Word? \"               \"\x1b[1;13H\x1b[0;36m";
    std::string confirm = "\x1b[1;1H\x1b[1;33m" + std::string(BLANK_74) +
                          "\x1b[1;1HDo you want to play the word \"\x1b[0;36m" + c.word +
                          "\x1b[1;33m\" <Y/N>";
    EXPECT_EQ(visible(take_output()), visible(field + c.echo + confirm + field))
        << visible(c.keys);
  }
}

TEST_F(EntryTest, SixteenthKeyIsTheConfirmationsAnswer) {
  keys("ABCDEFGHIJKLMNOPQ");  // P declines, Q begins the next word
  char word[16];
  expect_end(EndReason::hang_up, [&] { enter_word(v, word); });
  EXPECT_STREQ(word, "Q");
}

// A one-letter word Down in column H, away from the centre, is refused by
// the centre rule before any letters check: the cell it took tells the row.
TEST_F(EntryTest, RowKeys) {
  struct Case {
    std::string keys;
    int row;
  } cases[] = {{"2", 2}, {"9", 9}, {"1\r", 1}, {"10", 10}, {"15", 15},
               {"1693", 13}, {"0x3", 3}, {"1a\r", 1}};
  store();
  for (const Case& c : cases) {
    keys("h" + c.keys + "d ");
    EXPECT_EQ(enter_location(v, "A"), -1) << c.keys;
    EXPECT_EQ(v.working_board[(c.row - 1) * 15 + 7], 'A') << c.keys;
    EXPECT_EQ(term.keys_left(), 0u) << c.keys;
    take_output();
  }
}

TEST_F(EntryTest, PromptsRepeatUntilTheyGetAValidKey) {
  store();
  keys("pH" "0" "2" "x" "d" " ");  // p is no column, 0 no row, x no direction
  EXPECT_EQ(enter_location(v, "A"), -1);
  std::string across = erased + "Input Location Across <A..O> :";
  std::string down = erased + "Input Location Down <1..15> :";
  std::string dir = erased + "Input Directon <A>cross <D>own :" + home + BLANK_74;
  std::string out = take_output();
  std::string right15;
  for (int i = 0; i < 15; ++i) right15 += "\x1b[1C";  // to the space before column H
  EXPECT_EQ(visible(out), visible(across + across + down + down + "2" + dir + dir + "\x1b[4;1H" +
                                  right15 + "\x1b[1B\x1b[5;31m A\x1b[1B\x1b[2D" + home + BLANK_74 +
                                  "\x1b[0;31m\x1b[1;33m" + home +
                                  "The First Word Must Cross Location H,8 "));
}

TEST_F(EntryTest, FitOnTheBoard) {
  struct Case {
    const char* word;
    std::string keys;
    bool fits;
  } cases[] = {
      {"ABCDEFGHIJKLMNO", "A1\ra ", true},  {"ABCDEFGHIJKLMNO", "B1\ra ", false},
      {"ABCDEFGHIJKLMNO", "A1\rd ", true},  {"ABCDEFGHIJKLMNO", "A2d ", false},
      {"AB", "N1\ra ", true},               {"AB", "O1\ra ", false},
      {"AB", "A14d ", true},                {"AB", "A15d ", false},
      {"A", "O15a ", true},
  };
  store();
  for (const Case& c : cases) {
    keys(c.keys);
    EXPECT_EQ(enter_location(v, c.word), -1);
    std::string out = take_output();
    // A word that fits reaches the board and the centre rule refuses it.
    EXPECT_EQ(out.find(erased + "That wont fit on the Board!") != std::string::npos, !c.fits)
        << c.word << " " << c.keys;
    EXPECT_EQ(out.find("The First Word Must Cross Location H,8 ") != std::string::npos, c.fits)
        << c.word << " " << c.keys;
  }
}

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "play/dispatch.h"
#include "play/turn.h"
#include "play/word_entry.h"
#include "screen/game_screen.h"
#include "screen/ansi.h"
#include "support/game_fixture.h"

namespace {

class EntryTest : public GameTest {
 protected:
  EntryTest() { v.turn.player_index = 1; }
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
    EXPECT_EQ(turn_menu(v, 1), c.result) << visible(c.keys);
    EXPECT_EQ(term.keys_left(), 0u) << visible(c.keys);
  }
}

TEST_F(EntryTest, TurnMenuDrawsItsThreeLinesAndPrompt) {
  store();
  keys("q");
  turn_menu(v, 1);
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
    EXPECT_EQ(v.turn.working_board[(c.row - 1) * 15 + 7], 'A') << c.keys;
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

namespace {

// Word entry through the real lookup and placement rules, on a tiny sorted
// dictionary. The board holds CAT from G8 to I8 unless the case wants the
// empty board of a first play; the rack is DOGSTAR.
class WordCheckTest : public EntryTest {
 protected:
  WordCheckTest() {
    write_file("TINY.DIC", "AT\r\nCAT\r\nDOG\r\nGO\r\nTO\r\nZOO\r\n");
    v.config.dictionary_count = 1;
    set_text(v.config.dictionaries[0].file_name, "TINY.DIC");
    set_text(v.config.dictionaries[0].description, "Tiny");
    set_text(game.slots[0].rack, "DOGSTAR");
    game.slots[0].last_points = 5;
  }
};

const char* const kRefusals[] = {
    "That's not a legal word!!! ",
    "That wont fit on the Board!",
    "The First Word Must Cross Location H,8 ",
    "You don't have the correct letters to play ",
    "Please Spell The Entire Word!",
    "Is Not A Legal Word!",
    "Your Word Must Touch Another Word!!",
};

}  // namespace

TEST_F(WordCheckTest, EachCheckRefusesWithItsOwnMessageInOrder) {
  struct Case {
    bool first_play;
    std::string keys;     // word, confirmation, square, direction, the key after a refusal
    std::string message;  // the row-1 text the attempt ends on; empty when accepted
  } cases[] = {
      {false, "xyz\ry ", "That's not a legal word!!! "},
      {false, "zo\ry ", "That's not a legal word!!! "},  // ZO sorts between TO and ZOO
      {false, "xyz\ryN", "That's not a legal word!!! "},  // N is the key the refusal waits for
      {false, "dog\ryN8a ", "That wont fit on the Board!"},
      {false, "dog\ryA14d ", "That wont fit on the Board!"},
      {true, "dog\ryA1\ra ", "The First Word Must Cross Location H,8 "},
      {true, "zoo\ryA1\ra ", "The First Word Must Cross Location H,8 "},  // before the letters
      {false, "zoo\ryB2a ", "You don't have the correct letters to play ZOO "},
      {false, "cat\ryG8a ", "You don't have the correct letters to play CAT "},  // no tile used
      {false, "to\ryJ8a ", "Please Spell The Entire Word!"},
      {false, "at\ryE8a ", "Please Spell The Entire Word!"},  // AT ends just before CAT
      {false, "go\ryJ7d ", "CATO Is Not A Legal Word!"},
      {false, "dog\ryA1\ra ", "Your Word Must Touch Another Word!!"},
      {true, "dog\ryF8a", ""},  // a first play needs no contact
      {false, "to\ryI8d", ""},
  };
  for (char mode : {'Y', 'N'}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(1, mode) + " " + visible(c.keys));
      v.config.search_mode = mode;
      GameRecord setup = game;
      if (!c.first_play) lay(setup, 6, 7, 'A', "CAT");
      write_file("GAME001.DAT", record_bytes(setup));
      ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
      keys(c.keys);
      char word[16];
      int result = enter_word(v, word);
      EXPECT_EQ(term.keys_left(), 0u);
      std::string out = take_output();
      EXPECT_EQ(std::memcmp(v.game.record.board, setup.board, 225), 0);  // only the working copy changes
      if (c.message.empty()) {
        EXPECT_EQ(result, 0);
        for (const char* refusal : kRefusals) EXPECT_EQ(out.find(refusal), std::string::npos);
        continue;
      }
      EXPECT_EQ(result, -1);
      // The centre rule ends the blinking between erasing the row and its text.
      std::string shown = c.message == kRefusals[2]
                              ? home + BLANK_74 + ANSI_RED + ANSI_YELLOW + home + c.message
                              : erased + c.message;
      ASSERT_GE(out.size(), shown.size());
      EXPECT_EQ(visible(out.substr(out.size() - shown.size())), visible(shown));
      // An unknown word is refused before the square is asked for.
      if (c.message == kRefusals[0]) {
        EXPECT_EQ(out.find("Input Location"), std::string::npos);
      }
      int refusals = 0;
      for (const char* refusal : kRefusals) refusals += out.find(refusal) != std::string::npos;
      EXPECT_EQ(refusals, 1);
    }
  }
}

TEST_F(WordCheckTest, RefusedLettersKeepLastPointsAndAnAcceptedPlayHoldsItsScore) {
  lay(game, 6, 7, 'A', "CAT");
  store();
  keys("zoo\ryB2a ");
  char word[16];
  v.turn.points = 0;
  EXPECT_EQ(enter_word(v, word), -1);
  EXPECT_EQ(v.game.record.slots[0].last_points, 5);
  EXPECT_EQ(v.turn.points, 0);

  // TO down from I8 takes the T of CAT and an O from the rack onto I9, a
  // double letter: 1 + 2 * 1, and CAT again as a cross-word at 3 + 1 + 1.
  keys("to\ryI8d");
  EXPECT_EQ(enter_word(v, word), 0);
  EXPECT_STREQ(word, "TO");
  EXPECT_EQ(v.turn.points, 8);
  EXPECT_EQ(v.game.record.slots[0].last_points, 5);  // the record waits for the commit
  EXPECT_STREQ(v.turn.working_rack, "D0GSTAR");
  EXPECT_EQ(v.turn.working_board[7 * 15 + 8], 'T');
  EXPECT_EQ(v.turn.working_board[8 * 15 + 8], 'O');
  EXPECT_EQ(std::string(v.game.record.slots[0].rack), "DOGSTAR");  // the record waits for the commit
}

namespace {

// Glyphs that say which letter they are, so the rack's redraw shows in the
// bytes.
class RackInputTest : public EntryTest {
 protected:
  RackInputTest() {
    for (char c = 'A'; c <= 'Z'; ++c) v.screen.art.letter_glyphs[c - 'A'][0] = c;
    set_text(game.slots[0].rack, "ABCDEFG");
    store();
    keys("q");
    turn_menu(v, 1);
    menu = take_output();
  }
  std::string menu;
};

}  // namespace

// Re-arranging reads its own line, redraws only the rack (no board, no
// panels) and then only the menu; it writes nothing and uses no move.
TEST_F(RackInputTest, RearrangeReadsItsLineAndRedrawsOnlyTheRack) {
  const std::string before = read_file("GAME001.DAT");
  // g, then X taken back, f e d c b a (seven), h one too many; an arrow key
  // is one key press, and its code is no letter.
  keys("rgx\bf" + std::string("\0K", 2) + "edcbah\rq");
  EXPECT_EQ(turn_menu(v, 1), 'q');
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(std::string(v.game.record.slots[0].rack), "GFEDCBA");
  const std::string out = take_output();
  EXPECT_EQ(visible(out),
            visible(menu + erased +
                    "What Order Would You Like Your Tiles In? \"       \"\b\b\b\b\b\b\b\b" + ANSI_CYAN +
                    "GX\b \bFEDCBA" + "\x1b[20;1HG\x1b[20;9HF\x1b[20;17HE\x1b[20;25HD\x1b[20;33HC"
                    "\x1b[20;41HB\x1b[20;49HA" + home + BLANK_74 + menu));
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_EQ(v.game.record.slots[0].played_day, kToday - 1);
}

// The exchange's line and its confirmation; answering n leaves rack, bag
// and files as they were and shows the menu again.
TEST_F(RackInputTest, DeclinedExchangeShowsItsLinesAndChangesNothing) {
  const std::string before = read_file("GAME001.DAT");
  const GameRecord held = v.game.record;
  keys("eqz" + std::string("\0K", 2) + "a1\rxNq");
  EXPECT_EQ(turn_menu(v, 1), 'q');
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(visible(take_output()),
            visible(menu + erased + "What Tiles Do You Want To Exchange? \"       \"" + ANSI_CYAN +
                    "\x1b[1;38HQZ\b \bA" + home + ANSI_YELLOW + BLANK_74 + home +
                    "Exchange The Tiles \"" + ANSI_CYAN + "QA" + ANSI_YELLOW + "\" <Y/N>? " + menu));
  EXPECT_EQ(record_bytes(v.game.record), record_bytes(held));
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_FALSE(file_exists("GAME001.HIS"));
}

// After Help or History the whole game screen comes back with the rack
// before the menu is drawn again.
TEST_F(RackInputTest, HelpAndHistoryRedrawTheGameScreenWithTheRack) {
  write_file("GAME001.HIS", "ALICE Created Game 1 On 12/25/1994\r\n");
  write_file("HELP.TXT", "THE HELP TEXT\r\n");
  show_game_screen(v, 1);
  const std::string screen = take_output();
  ASSERT_NE(screen.find("\x1b[20;49HG"), std::string::npos);
  for (const char* key : {"h", "I"}) {
    SCOPED_TRACE(key);
    keys(std::string(key) + " q");  // the viewer's closing key, then Quit
    EXPECT_EQ(turn_menu(v, 1), 'q');
    EXPECT_EQ(term.keys_left(), 0u);
    const std::string out = take_output();
    ASSERT_TRUE(out.starts_with(menu));
    EXPECT_TRUE(out.ends_with(screen + menu)) << visible(out);
  }
  EXPECT_EQ(v.game.number(), 1);
}

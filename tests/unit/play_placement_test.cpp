#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "play/placement.h"
#include "screen/ansi.h"
#include "store/record.h"
#include "support/door_test.h"

namespace {

int cell_of(const char* square) { return (std::atoi(square + 1) - 1) * 15 + (square[0] - 'A'); }

const std::string kHome = "\x1b[1;1H";
// What a message on row 1 looks like: the row erased, then the text.
std::string row1(const std::string& text) { return kHome + BLANK_74 + kHome + text; }

class PlacementTest : public DoorTest {
 protected:
  PlacementTest() {
    write_file("WORDS.DIC", "ATE\nBAD\nBE\nCAT\nON\nONE\nTO\nTOE\n");
    set_text(v.config.dictionaries[0].file_name, "WORDS.DIC");
    v.config.search_mode = 'Y';
    v.game.record = new_game_record("ALICE", 'y', 2, 2, 1, 500);
    v.turn.player_index = 1;
  }
  // Letters placed in earlier plays: on the record's board.
  void on_board(const char* square, const char* letters, char direction = 'A') {
    put(v.game.record.board, square, letters, direction);
  }
  // The tentative word on a copy of the board, then the placement rules.
  int check(const char* square, const char* word, char direction = 'A') {
    std::memcpy(v.turn.working_board, v.game.record.board, 225);
    put(v.turn.working_board, square, word, direction);
    int cell = cell_of(square);
    return check_placement(v, v.turn.working_board, cell % 15, cell / 15, direction,
                           static_cast<int>(std::strlen(word)));
  }
  static void put(char* board, const char* square, const char* letters, char direction) {
    int cell = cell_of(square);
    for (int i = 0; letters[i] != '\0'; ++i) board[cell + i * (direction == 'A' ? 1 : 15)] = letters[i];
  }
  // The turn's score of the play being checked.
  std::int16_t& last_points() { return v.turn.points; }
};

TEST_F(PlacementTest, WordThatIsPartOfALongerRunIsRefused) {
  const struct {
    const char* letter_square;
    const char* word_square;
    char direction;
  } cases[] = {
      {"D8", "E8", 'A'},  // a letter just before an Across word
      {"H8", "E8", 'A'},  // just after it
      {"E7", "E8", 'D'},  // just above a Down word
      {"E11", "E8", 'D'},  // just below it
      {"O8", "L8", 'A'},   // just after a word ending on column N
      {"A8", "B8", 'A'},   // just before a word that starts on column B
  };
  for (const auto& c : cases) {
    v.game.record = new_game_record("ALICE", 'y', 2, 2, 1, 500);
    on_board(c.letter_square, "S");
    keys("k");
    take_output();
    EXPECT_EQ(check(c.word_square, "CAT", c.direction), -1) << c.letter_square;
    EXPECT_EQ(visible(take_output()), visible(kHome + BLANK_74 + kHome + "Please Spell The Entire Word!"));
    EXPECT_EQ(term.keys_left(), 0u);
  }
}

TEST_F(PlacementTest, WordAtAnEdgeIsCheckedOnlyOnItsInnerSide) {
  // Each word reaches an edge of the board. For Across words the cell that
  // comes next in memory (the other end of the next or previous row) holds a
  // letter that is no neighbour of the word. Down words have nothing beyond
  // rows 1 and 15; the working rack, stored right after the board, is
  // filled with letters so a look past row 15 would see one. The first play
  // needs no contact.
  const struct {
    const char* word_square;
    char direction;
    const char* word;
    const char* letter_square;
  } cases[] = {
      {"M8", 'A', "CAT", "A9"},  // ends on column O
      {"A8", 'A', "CAT", "O7"},  // starts on column A
      {"A8", 'A', "CATCATCATCATCAT", ""},
      {"O13", 'D', "CAT", ""},   // ends on row 15
      {"B1", 'D', "CAT", ""},    // starts on row 1
      {"H1", 'D', "CATCATCATCATCAT", ""},
  };
  for (const auto& c : cases) {
    v.game.record = new_game_record("ALICE", 'y', 2, 2, 1, 500);
    if (c.letter_square[0] != '\0') on_board(c.letter_square, "S");
    std::memcpy(v.turn.working_rack, "SSSSSSS", 8);
    take_output();
    EXPECT_EQ(check(c.word_square, c.word, c.direction), 0) << c.word_square << c.direction;
    EXPECT_EQ(visible(take_output()), visible(kHome)) << c.word_square << c.direction;
  }
}

TEST_F(PlacementTest, OneIllegalCrossWordInARowRefusesThePlay) {
  on_board("F8", "TOE");  // over the centre: not the first play
  last_points() = 3;
  keys("k");
  take_output();
  // ONE below TOE forms TO, ON and EE; EE is not in the dictionary.
  EXPECT_EQ(check("F9", "ONE"), -1);
  EXPECT_EQ(visible(take_output()), visible(kHome + row1("Checking TO ") + row1("Checking ON ") +
                                            row1("Checking EE ") + row1("EE Is Not A Legal Word!")));
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(last_points(), 3);
}

TEST_F(PlacementTest, LegalCrossWordsAddTheirPlainSums) {
  write_file("WORDS.DIC", "EE\nON\nONE\nTO\nTOE\n");
  on_board("F8", "TOE");
  last_points() = 3;
  take_output();
  EXPECT_EQ(check("F9", "ONE"), 0);
  // TO 2, ON 2, EE 2: the premiums under the new letters do not count.
  EXPECT_EQ(last_points(), 9);
  EXPECT_EQ(visible(take_output()),
            visible(kHome + row1("Checking TO ") + row1("Checking ON ") + row1("Checking EE ")));
}

TEST_F(PlacementTest, CrossingAWordThroughItsLetterFormsItAgain) {
  on_board("E8", "CAT");
  last_points() = 7;
  take_output();
  // BAD Down through the A of CAT: CAT is formed again and scores again.
  EXPECT_EQ(check("F7", "BAD", 'D'), 0);
  EXPECT_EQ(visible(take_output()), visible(kHome + row1("Checking CAT ")));
  EXPECT_EQ(last_points(), 12);
}

TEST_F(PlacementTest, CrossWordStopsAtTheEdgeOfTheBoard) {
  // AT on M5 N5; BE Down on column O makes ATE on row 5. The cell after O5
  // in memory, A6, holds an S that must not join it.
  on_board("M5", "AT");
  on_board("A6", "S");
  on_board("H8", "S");
  take_output();
  EXPECT_EQ(check("O4", "BE", 'D'), 0);
  EXPECT_EQ(visible(take_output()), visible(kHome + row1("Checking ATE ")));
  EXPECT_EQ(last_points(), 3);
}

TEST_F(PlacementTest, VerticalCrossWordIsReadUpToRowOne) {
  // T on E1, O on E2: ONE Across on row 3 from E3 forms TOO... read up to row 1.
  write_file("WORDS.DIC", "ONE\nTOO\n");
  on_board("E1", "TO", 'D');
  on_board("H8", "S");
  take_output();
  EXPECT_EQ(check("E3", "ONE"), 0);
  EXPECT_EQ(visible(take_output()), visible(kHome + row1("Checking TOO ")));
}

TEST_F(PlacementTest, WordAwayFromEveryLetterMustTouchAfterTheFirstPlay) {
  on_board("H8", "S");
  keys("k");
  take_output();
  EXPECT_EQ(check("B2", "CAT"), -1);
  EXPECT_EQ(visible(take_output()), visible(kHome + row1("Your Word Must Touch Another Word!!")));
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(PlacementTest, FirstPlayNeedsNoContact) {
  last_points() = 10;
  take_output();
  EXPECT_EQ(check("F8", "CAT"), 0);
  EXPECT_EQ(visible(take_output()), visible(kHome));
  EXPECT_EQ(last_points(), 10);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/scoring.h"
#include "store/record.h"

namespace {

// Squares are named as the caller types them: column letter, row number.
int cell_of(const char* square) { return (std::atoi(square + 1) - 1) * 15 + (square[0] - 'A'); }

// The rules score a board and a rack; nothing else is needed.
class ScoringTest : public ::testing::Test {
 protected:
  void fresh() { g = new_game_record("ALICE", 'y', 2, 2, 1, 500); }
  void rack(const char* tiles) { set_text(g.slots[0].rack, tiles); }
  // Letters already on the board, written from a square in a direction.
  void on_board(const char* square, const char* letters, char direction = 'A') {
    int cell = cell_of(square);
    for (int i = 0; letters[i] != '\0'; ++i) g.board[cell + i * (direction == 'A' ? 1 : 15)] = letters[i];
  }
  int score(const char* word, const char* square, char direction = 'A') {
    int cell = cell_of(square);
    last = score_main_word(g.board, g.slots[0].rack, word, cell % 15, cell / 15, direction);
    return last.points;
  }
  GameRecord g = new_game_record("ALICE", 'y', 2, 2, 1, 500);
  MainWordScore last;
};

TEST(LetterValue, CapitalsHaveTheirPointsAndEverythingElseNone) {
  const struct {
    char letter;
    int points;
  } cases[] = {{'A', 1}, {'D', 2}, {'B', 3}, {'F', 4}, {'K', 5}, {'J', 8}, {'X', 8},
               {'Q', 10}, {'Z', 10}, {'q', 0}, {'a', 0}, {'4', 0}, {' ', 0}, {'\0', 0}};
  for (const auto& c : cases) EXPECT_EQ(letter_value(c.letter), c.points) << c.letter;
}

TEST_F(ScoringTest, MainWordScoresWithPremiumsOfEmptySquares) {
  const struct {
    const char* on_board;  // letters placed earlier, Across from on_square
    const char* on_square;
    const char* rack;
    const char* word;
    const char* square;
    char direction;
    int expected;
  } cases[] = {
      // W4 O1 R1 D2 with H8 doubling the word.
      {"", "A1", "WORDXYZ", "WORD", "E8", 'A', 16},
      {"", "A1", "QUIZXYZ", "QUIZ", "E8", 'A', 44},
      // D4 doubles the word, H4 doubles the Z: (10+1+1+1+1+20) x 2.
      {"", "A1", "QUARTZX", "QUARTZ", "C4", 'A', 68},
      // D4 and L4 both double-word: doubled once. The T on H4 was already
      // there, so it counts plainly, its letter premium gone.
      {"LAT", "F4", "REIONSX", "RELATIONS", "D4", 'A', 18},
      // Down through a triple-letter square: J on F2 counts 24, no factor.
      {"", "A1", "JOXXXXX", "JO", "F2", 'D', 25},
      // Seven tiles of a full rack: 8 x 2 + 50, the bonus not doubled.
      {"", "A1", "RETAINS", "RETAINS", "B8", 'A', 66},
      // The same word with its R already on the board takes six tiles.
      {"R", "B8", "ETAINSX", "RETAINS", "B8", 'A', 16},
      // A short rack, left after the bag ran out, played out whole: no bonus.
      {"", "A1", "AT00000", "AT", "G8", 'A', 4},
  };
  for (const auto& c : cases) {
    fresh();
    if (c.on_board[0] != '\0') on_board(c.on_square, c.on_board);
    rack(c.rack);
    EXPECT_EQ(score(c.word, c.square, c.direction), c.expected) << c.word << " at " << c.square;
  }
}

TEST_F(ScoringTest, TwoTripleWordSquaresTripleOnce) {
  // A1 and H1 are both triple-word squares; B1..G1 hold letters already.
  on_board("B1", "BSOLUT");
  rack("AEXXXXX");
  // A1 B3 S1 O1 L1 U1 T1 E1 = 10, tripled once.
  EXPECT_EQ(score("ABSOLUTE", "A1"), 30);
}

TEST(WordValue, IsThePlainLetterSum) {
  // A cross-word's points: no board, no rack, no premium.
  EXPECT_EQ(word_value("QUIZ"), 22);
  EXPECT_EQ(word_value(""), 0);
  EXPECT_EQ(rack_value("Q0A0000"), 11);
  EXPECT_EQ(rack_value("0000000"), 0);
}

TEST_F(ScoringTest, LettersCheckMarksTheFirstMatchingTilesAndLeavesTheRackAlone) {
  rack("AXAXXTX");
  ASSERT_EQ(score("TA", "G8"), 4);
  EXPECT_STREQ(last.rack_after, "0XAXX0X");
  EXPECT_STREQ(g.slots[0].rack, "AXAXXTX");
}

TEST_F(ScoringTest, LettersCheckRefusals) {
  const struct {
    const char* on_board;  // Across from E8
    const char* rack;
    const char* word;
    const char* why;
  } cases[] = {
      {"", "ABCDEFG", "ADD", "one D tile serves one letter only"},
      {"CAT", "CATXXXX", "CAT", "every letter already on its square: no tile used"},
      {"C", "ATXXXXX", "BAT", "a different letter lies on E8"},
      {"", "0000000", "AT", "an empty rack"},
  };
  for (const auto& c : cases) {
    fresh();
    if (c.on_board[0] != '\0') on_board("E8", c.on_board);
    rack(c.rack);
    char before[226];
    std::memcpy(before, g.board, sizeof before);
    EXPECT_EQ(score(c.word, "E8"), -1) << c.why;
    EXPECT_EQ(std::memcmp(before, g.board, sizeof before), 0) << c.why;
    EXPECT_STREQ(g.slots[0].rack, c.rack) << c.why;
  }
}

TEST_F(ScoringTest, WordOverTwoLettersOfTheBoardTakesOnlyTheThird) {
  on_board("E8", "CA");
  rack("XTXXXXX");
  // C3 A1 from the board, T on G8 (no premium).
  EXPECT_EQ(score("CAT", "E8"), 5);
  EXPECT_STREQ(last.rack_after, "X0XXXXX");
}

TEST_F(ScoringTest, DownWordReadsItsSquaresDownTheColumn) {
  // H6 H7 H8: the O comes from H7 and the D lands on the centre (double
  // word). Read Across from H6 the board supplies no O, and the rack has none.
  on_board("H7", "O");
  rack("GDXXXXX");
  EXPECT_EQ(score("GOD", "H6", 'D'), 10);
  EXPECT_EQ(score("GOD", "H6", 'A'), -1);
}

}  // namespace

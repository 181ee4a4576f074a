#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "rules/placement.h"
#include "store/record.h"

namespace {

int cell_of_square(const char* square) { return (std::atoi(square + 1) - 1) * 15 + (square[0] - 'A'); }

// A board with letters laid from a square in a direction.
struct Board {
  GameRecord g = new_game_record("ALICE", 'y', 2, 2, 1, 500);
  Board& lay(const char* square, const char* letters, char direction = 'A') {
    const int cell = cell_of_square(square);
    for (int i = 0; letters[i] != '\0'; ++i) g.board[cell + i * (direction == 'A' ? 1 : 15)] = letters[i];
    return *this;
  }
};

PlayVerdict judge(const Board& b, const char* rack, const char* word, const char* square, char direction,
                  const std::set<std::string>& words) {
  const int cell = cell_of_square(square);
  return judge_play(b.g.board, rack, word, cell % 15, cell / 15, direction,
                    [&](std::string_view w) { return words.count(std::string(w)) > 0; });
}

const std::set<std::string> kWords = {"AT", "ATE", "BAD", "CAT", "CATS", "EE", "ON", "ONE", "TO", "TOE"};

}  // namespace

TEST(PlayRules, EachCheckRefusesInTheOrderACallerMeetsThem) {
  const struct {
    Board board;
    const char* rack;
    const char* word;
    const char* square;
    char direction;
    Refusal refusal;
    const char* why;
  } cases[] = {
      {Board(), "CATXXXX", "TAC", "H8", 'A', Refusal::not_a_word, "the word is looked up first"},
      {Board(), "CATXXXX", "CAT", "N8", 'A', Refusal::wont_fit, "O is the last column"},
      {Board(), "CATXXXX", "CAT", "A1", 'A', Refusal::must_cross_centre, "the first word covers H8"},
      {Board(), "XXXXXXX", "CAT", "H8", 'A', Refusal::wrong_letters, "no tiles for it"},
      {Board().lay("G8", "S"), "CATXXXX", "CAT", "H8", 'A', Refusal::not_whole_word, "S just before it"},
      {Board().lay("F8", "TOE"), "ONEXXXX", "ONE", "F9", 'A', Refusal::none, "TO ON EE all words"},
      {Board().lay("F8", "TOX"), "ONEXXXX", "ONE", "F9", 'A', Refusal::cross_word_not_a_word, "XE"},
      {Board().lay("H8", "S"), "CATXXXX", "CAT", "B2", 'A', Refusal::must_touch, "away from every letter"},
      {Board().lay("F8", "CAT"), "SXXXXXX", "CATS", "F8", 'A', Refusal::must_touch,
       "lengthening a word in its line touches nothing across it"},
  };
  for (const auto& c : cases) {
    PlayVerdict v = judge(c.board, c.rack, c.word, c.square, c.direction, kWords);
    EXPECT_EQ(v.play.refusal, c.refusal) << c.why;
  }
}

TEST(PlayRules, AnAcceptedPlayScoresItsMainWordAndCrossWordsAndLeavesItsRack) {
  // ONE below TOE: O on F9 (0), N on G9 (2: double letter), E on H9 (0);
  // 1 + 2 + 1 = 4, then TO 2, ON 2, EE 2 at their plain values.
  Board b;
  b.lay("F8", "TOE");
  PlayVerdict v = judge(b, "XONEXXX", "ONE", "F9", 'A', {"ONE", "TO", "ON", "EE"});
  ASSERT_EQ(v.play.refusal, Refusal::none);
  EXPECT_EQ(v.play.main_points, 4);
  EXPECT_EQ(v.play.crossing.count, 3);
  EXPECT_STREQ(v.play.crossing.words[0], "TO");
  EXPECT_STREQ(v.play.crossing.words[2], "EE");
  EXPECT_EQ(v.play.points, 10);
  EXPECT_EQ(v.play.tiles_used, 3);
  EXPECT_STREQ(v.play.rack_after, "X000XXX");
  EXPECT_EQ(v.play.board_after[cell_of_square("G9")], 'N');
  EXPECT_EQ(b.g.board[cell_of_square("G9")], '2');  // the board itself is untouched
}

TEST(PlayRules, TheFirstCrossWordTheDictionaryLacksIsNamed) {
  Board b;
  b.lay("F8", "TOE");
  PlayVerdict v = judge(b, "ONEXXXX", "ONE", "F9", 'A', {"ONE", "TO", "EE"});
  EXPECT_EQ(v.play.refusal, Refusal::cross_word_not_a_word);
  EXPECT_EQ(v.refused_word(), "ON");
  const PlayVerdict copy = v;  // the name survives a copy of the verdict
  EXPECT_EQ(copy.refused_word(), "ON");
}

TEST(PlayRules, CrossWordsRunTheWholeLineThroughEachSquareUpToTheEdges) {
  Board b;
  b.lay("E1", "TO", 'D').lay("M5", "AT");
  char working[226];
  std::memcpy(working, b.g.board, sizeof working);
  lay_word(working, 4, 2, 'A', "ONE");  // ONE Across from E3 under the T and O
  CrossWords up = cross_words(working, 4, 2, 'A', 3);
  ASSERT_EQ(up.count, 1);
  EXPECT_STREQ(up.words[0], "TOO");
  std::memcpy(working, b.g.board, sizeof working);
  lay_word(working, 14, 3, 'D', "BE");  // BE Down on column O: ATE on row 5
  CrossWords edge = cross_words(working, 14, 3, 'D', 2);
  ASSERT_EQ(edge.count, 1);
  EXPECT_STREQ(edge.words[0], "ATE");
  EXPECT_EQ(edge.points, 3);
}

TEST(PlayRules, AWordCrossedThroughOneOfItsLettersScoresAgainAsTheHelpSays) {
  // The help's example: HOUSE across from E8, SUN down through its U (G8).
  // S on G7 and N on G9 are double-letter squares: 2 + 1 + 2 = 5 for SUN,
  // then HOUSE again at its plain values, 4 + 1 + 1 + 1 + 1 = 8.
  Board b;
  b.lay("E8", "HOUSE");
  ASSERT_EQ(b.g.board[cell_of_square("G7")], '2');
  ASSERT_EQ(b.g.board[cell_of_square("G9")], '2');
  PlayVerdict v = judge(b, "SNXXXXX", "SUN", "G7", 'D', {"SUN", "HOUSE"});
  ASSERT_EQ(v.play.refusal, Refusal::none);
  EXPECT_EQ(v.play.main_points, 5);
  ASSERT_EQ(v.play.crossing.count, 1);
  EXPECT_STREQ(v.play.crossing.words[0], "HOUSE");
  EXPECT_EQ(v.play.crossing.points, 8);
  EXPECT_EQ(v.play.points, 13);
  EXPECT_EQ(v.play.tiles_used, 2);
}

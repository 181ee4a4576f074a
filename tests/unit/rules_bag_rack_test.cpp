/*
 * Checks how tiles move between a bag of 26 letter counts and a seven-position rack in which '0'
 * marks an empty position. Draws take tiles out of the bag and into the rack, while exchanges and
 * returns send them the other way. Bag and rack are changed in place, so the tests compare both
 * the rack text and the number of tiles left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "rules/bag.h"
#include "rules/rack.h"
#include "store/record.h"

namespace {

int tiles(const std::int16_t (&bag)[26]) {
  int n = 0;
  for (std::int16_t c : bag) n += c;
  return n;
}

}  // namespace

// The results fit value * count / 32768 rounded down: 16384 * 26 / 32768 is 13, and 32767 stays
// just below 26, so the index never runs past Z.
TEST(TileBag, RandomMappingUsesTheFullRange) {
  EXPECT_EQ(random_index(0, 26), 0);
  EXPECT_EQ(random_index(32767, 26), 25);
  EXPECT_EQ(random_index(16384, 26), 13);
}

TEST(TileBag, FillsOnlyEmptyPositionsLeftToRight) {
  GameRecord g = new_game_record("A", 'y', 2, 4, 1, 10);
  LcgRandom random;
  char rack[8] = "ABC0E00";
  EXPECT_FALSE(draw_tiles(g.bag, rack, random, 1234));
  EXPECT_EQ(std::string(rack, 3), "ABC");
  EXPECT_EQ(rack[4], 'E');
  EXPECT_NE(rack[3], '0');
  EXPECT_NE(rack[5], '0');
  EXPECT_NE(rack[6], '0');
  // A new bag holds 98 tiles and three positions were empty, so 95 remain.
  EXPECT_EQ(tiles(g.bag), 95);
}

TEST(TileBag, DrawsAlikeFromTheSameSeed) {
  GameRecord a = new_game_record("A", 'y', 2, 4, 1, 10);
  GameRecord b = a;
  LcgRandom random;
  char first[8] = "0000000";
  char second[8] = "0000000";
  draw_tiles(a.bag, first, random, 777);
  // Advancing the shared generator shows that the draw depends on the seed passed in, not on the
  // state left by the earlier draw.
  random.next();  // whatever the generator did in between
  draw_tiles(b.bag, second, random, 777);
  EXPECT_STREQ(first, second);
}

TEST(TileBag, EmptyLettersArePickedAgainAndTheBagCanRunOut) {
  GameRecord g = new_game_record("A", 'y', 2, 4, 1, 10);
  std::memset(g.bag, 0, sizeof g.bag);
  g.bag[25] = 1;  // one Z
  g.bag[16] = 1;  // one Q
  // 0 maps to A (empty, picked again), 32767 to Z, 20200 to Q.
  ScriptedRandom random({0, 32767, 0, 20200});
  char rack[8] = "0000000";
  // True reports that the bag ran out with positions still unfilled; a full rack below gives false
  // and takes nothing.
  EXPECT_TRUE(draw_tiles(g.bag, rack, random, 1));
  EXPECT_STREQ(rack, "ZQ00000");
  EXPECT_EQ(tiles(g.bag), 0);

  char full[8] = "ABCDEFG";
  g.bag[0] = 3;
  EXPECT_FALSE(draw_tiles(g.bag, full, random, 1));
  EXPECT_STREQ(full, "ABCDEFG");
  EXPECT_EQ(g.bag[0], 3);
}

TEST(TileBag, ReturnTileTakesOnlyCapitalLetters) {
  GameRecord g = new_game_record("A", 'y', 2, 4, 1, 10);
  return_tile(g.bag, '0');
  return_tile(g.bag, 'a');
  EXPECT_EQ(tiles(g.bag), 98);
  return_tile(g.bag, 'E');
  EXPECT_EQ(g.bag[4], 13);
}

// Each wanted tile is looked for from its own position onwards and swapped in. AB0CD00 with
// DC00000 goes to DB0CA00, then DC0BA00; the wanted zeros then pull the gaps forward, giving
// DC000BA.
TEST(RackRules, ReorderTakesTheWantedTilesFromEachPositionOn) {
  struct Case {
    const char* rack;
    const char* wanted;
    const char* result;
  } cases[] = {
      {"ABCDEFG", "GFE0000", "GFEDCBA"},
      {"AB0CD00", "DC00000", "DC000BA"},
      {"ABCDEFG", "ZZA0000", "ABCDEFG"},  // no Z; the A lies before position 3
      {"A0BCDEF", "0000000", "0ABCDEF"},  // Enter at once: the gap moves first
      {"ABCDEFG", "BXA0000", "BACDEFG"},  // X is not held: position 2 keeps its tile
  };
  for (const Case& c : cases) {
    char rack[8];
    std::string(c.rack).copy(rack, 7);
    // std::string::copy writes no terminator, and the comparison below needs one.
    rack[7] = '\0';
    reorder_rack(rack, c.wanted);
    EXPECT_STREQ(rack, c.result) << c.rack << " " << c.wanted;
  }
}

TEST(RackRules, ExchangeEmptiesTheFirstPositionsHoldingEachTypedLetter) {
  struct Case {
    const char* rack;
    const char* typed;
    const char* result;
    const char* returned;
  } cases[] = {
      {"AEBECEG", "EE", "A0B0CEG", "EE"},   // E at 2, 4, 6: the first two go
      {"ABZDEFG", "QZ", "AB0DEFG", "Z"},    // no Q: only the Z goes back
      {"ABCDEFG", "", "ABCDEFG", ""},       // a pass
      {"A0C0E00", "ACX", "0000E00", "AC"},
      {"AAAB00C", "BAA", "00A000C", "AAB"},  // each typed letter empties one position
  };
  for (const Case& c : cases) {
    char rack[8];
    std::string(c.rack).copy(rack, 7);
    rack[7] = '\0';
    char taken[8] = {};
    std::string(c.typed).copy(taken, 7);
    std::string returned;
    take_exchanged_tiles(rack, taken, static_cast<int>(std::string(c.typed).size()),
                         [&](char tile) { returned.push_back(tile); });
    EXPECT_STREQ(rack, c.result) << c.rack << " " << c.typed;
    // Tiles come back in rack order, not typed order: BAA typed against AAAB00C returns AAB.
    EXPECT_EQ(returned, c.returned) << c.rack << " " << c.typed;
  }
}

#include <gtest/gtest.h>

#include <string>

#include "play/exchange.h"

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
    EXPECT_EQ(returned, c.returned) << c.rack << " " << c.typed;
  }
}

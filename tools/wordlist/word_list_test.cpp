#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "word_list.h"

using word_list::check_list;
using word_list::compare_words;
using word_list::keep_word;
using word_list::make_list;

TEST(WordList, KeepsOnlyPlainLowerCaseWordsOfTwoToFifteenLetters) {
  struct Case {
    const char* word;
    bool kept;
  };
  const Case cases[] = {
      {"ox", true},          {"quiz", true},          {"abcdefghijklmno", true},
      {"a", false},          {"abcdefghijklmnop", false}, {"", false},
      {"Paris", false},      {"NATO", false},         {"don't", false},
      {"caf\xc3\xa9", false}, {"co-op", false},       {"ab1", false},
      {"two words", false},
  };
  for (const Case& c : cases) EXPECT_EQ(keep_word(c.word), c.kept) << c.word;
}

TEST(WordList, ComparesLikeTheLookupFoldingCaseAndPuttingPrefixesFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"CAT", "cat", 0},  {"AB", "ABC", -1}, {"ABC", "AB", 1},  {"ZA", "ab", 1},
      {"a", "B", -1},     {"[", "Z", 1},  // '[' sorts after 'Z' as an unsigned byte
      {"\xe9", "Z", 1},   // high bytes sort after every letter
  };
  for (const Case& c : cases) {
    int r = compare_words(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(WordList, MakeUpperCasesSortsAndDropsDuplicatesAcrossSources) {
  std::vector<std::string> sources = {
      "zebra\r\napple\r\nApple\r\nap\nI\nbanana's\n", "apple\nzebr\naa\nlastline"};
  std::vector<std::string> expected = {"AA", "AP", "APPLE", "LASTLINE", "ZEBR", "ZEBRA"};
  EXPECT_EQ(make_list(sources), expected);
  EXPECT_EQ(word_list::to_file({"AA", "AB"}), "AA\nAB\n");
}

TEST(WordList, CheckReportsEachBadLineWithItsNumberAndReason) {
  const char* text =
      "AA\n"         // 1 fine
      "ab\n"         // 2 fine: lower case folds into the order
      "AB\n"         // 3 same word as line 2
      "\n"           // 4 empty
      "ZZ\n"         // 5 fine
      "CAT\n"        // 6 out of order
      "DOG S\n"      // 7 a blank inside
      "ABCDEFGHIJKLMNOPQ\n"  // 8 too long (and out of order)
      "Z\n";          // 9 too short
  auto problems = check_list(text);
  ASSERT_EQ(problems.size(), 7u);
  struct Expect {
    std::size_t line;
    const char* word;
    const char* why_part;
  };
  const Expect expect[] = {
      {3, "AB", "same word"},       {4, "", "empty"},
      {6, "CAT", "sorts before the line before (ZZ)"},
      {7, "DOG S", "other than the letters"},
      {8, "ABCDEFGHIJKLMNOPQ", "longer than 15"},
      {8, "ABCDEFGHIJKLMNOPQ", "sorts before"},
      {9, "Z", "shorter than 2"},
  };
  for (std::size_t i = 0; i < problems.size(); ++i) {
    EXPECT_EQ(problems[i].line, expect[i].line) << i;
    EXPECT_EQ(problems[i].word, expect[i].word) << i;
    EXPECT_NE(problems[i].why.find(expect[i].why_part), std::string::npos) << problems[i].why;
  }
}

TEST(WordList, CheckAcceptsWhatMakeWrites) {
  auto words = make_list({"pear\nfig\nfigs\napple\nfi\n"});
  EXPECT_TRUE(check_list(word_list::to_file(words)).empty());
  EXPECT_TRUE(check_list("").empty());
}

TEST(WordList, CheckFileReadsTextModeAndReportsTextAfterCtrlZ) {
  EXPECT_TRUE(word_list::check_file("AA\r\nAB\r\n").empty());
  EXPECT_TRUE(word_list::check_file("AA\r\nAB\r\n" + std::string(126, '\x1a')).empty());
  auto problems = word_list::check_file("AA\r\nAB\r\n\x1a" "CC\r\n");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3u);
  EXPECT_NE(problems[0].why.find("Ctrl-Z at byte 8"), std::string::npos) << problems[0].why;
}

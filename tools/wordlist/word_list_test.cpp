/*
 * Pins down the behaviour of the word list functions, mostly with tables of cases whose failing
 * entry is named in the message. The tests cover the single-word rules, the ordering, the making
 * of a list and the checks on a finished one. One test feeds the output of make_list() through
 * to_file() into check_list(), so the two sides have to agree on order and format. Several
 * expectations match fragments of the reason texts, so rewording those messages can break tests.
 */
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
  // The two alphabet runs are 15 and 16 letters long, one on each side of the upper limit. The
  // accented word ends in two UTF-8 bytes, neither within a to z.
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
    // compare_words() returns a byte difference, not just -1, 0 or 1: "ZA" against "ab" gives 90 -
    // 65 = 25. The test therefore compares signs only.
    int r = compare_words(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(WordList, MakeUpperCasesSortsAndDropsDuplicatesAcrossSources) {
  // Mixes line ends and leaves the last line without one. "Apple" falls out for its capital, "I"
  // for its length and "banana's" for its apostrophe, while "apple" occurs in both sources and
  // must appear once.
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
  // The input is unsorted and holds fi, fig and figs, so the round trip also shows that prefixes
  // are written in the order the check wants.
  auto words = make_list({"pear\nfig\nfigs\napple\nfi\n"});
  EXPECT_TRUE(check_list(word_list::to_file(words)).empty());
}

TEST(WordList, CheckFailsAListWithoutAWordTheDoorCanPlay) {
  struct Case {
    const char* what;
    std::string raw;
    bool playable;
  };
  // The literal holding CAT is split after \x1a because a hex escape takes in all the hex digits
  // that follow, and C and A are hex digits. The last case shows that one playable word is enough,
  // whatever else is wrong.
  const Case cases[] = {
      {"empty file", "", false},
      {"only line ends", "\r\n\r\n", false},
      {"only a Ctrl-Z", "\x1a", false},
      {"words only after the Ctrl-Z", "\x1a" "CAT\r\n", false},
      {"one-letter lines", "A\r\nB\r\n", false},
      {"over-long and not letters", "ABCDEFGHIJKLMNOP\r\nCAT'S\r\n", false},
      {"one word among bad lines", "A\r\nAB\r\nCAT'S\r\n", true},
  };
  for (const Case& c : cases) {
    const auto problems = word_list::check_file(c.raw);
    const bool whole_list = !problems.empty() && problems[0].line == 0;
    EXPECT_EQ(whole_list, !c.playable) << c.what;
    if (whole_list) {
      EXPECT_EQ(problems[0].word, "") << c.what;
      EXPECT_NE(problems[0].why.find("holds no word of 2 to 15 letters"), std::string::npos) << problems[0].why;
    }
  }
}

TEST(WordList, CheckFileReadsTextModeAndReportsTextAfterCtrlZ) {
  EXPECT_TRUE(word_list::check_file("AA\r\nAB\r\n").empty());
  // A tail of nothing but Ctrl-Z is padding and raises no problem, however long it is.
  EXPECT_TRUE(word_list::check_file("AA\r\nAB\r\n" + std::string(126, '\x1a')).empty());
  auto problems = word_list::check_file("AA\r\nAB\r\n\x1a" "CC\r\n");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3u);
  EXPECT_NE(problems[0].why.find("Ctrl-Z at byte 8"), std::string::npos) << problems[0].why;
}

TEST(WordList, VowellessWordsAreAbbreviationsButForTheKeptFew) {
  struct Case {
    const char* word;
    bool vowel;
    bool kept;
  };
  // No case has both flags true: is_kept_vowelless() is a plain table lookup, so GYM and SHY give
  // false there although has_vowel() accepts them for their Y.
  const Case cases[] = {
      {"gym", true, false},  {"SHY", true, false},  {"quiz", true, false}, {"cs", false, false},
      {"KB", false, false},  {"dkl", false, false}, {"hm", false, true},   {"SH", false, true},
      {"brr", false, true},  {"NTH", false, true},  {"tsk", false, true},  {"cwm", false, true},
      {"CRWTH", false, true}, {"psst", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(word_list::has_vowel(c.word), c.vowel) << c.word;
    EXPECT_EQ(word_list::is_kept_vowelless(c.word), c.kept) << c.word;
  }
}

TEST(WordList, RomanNumeralsInTheirUsualFormOnlyAndNotTheWordsAmongThem) {
  struct Case {
    const char* word;
    bool numeral;
  };
  // The malformed forms fail when written back: IIII is 4 and returns as IV, VV is 10 and returns
  // as X. CIVIL adds up to 153, which is CLIII, and DIM to 1499, which is MCDXCIX. MM is a correct
  // 2000 but is listed as a word.
  const Case cases[] = {
      {"XV", true},  {"ii", true},   {"XIV", true},  {"MCMXC", true}, {"iv", true},  {"LX", true},
      {"MI", false}, {"mix", false}, {"XI", false},  {"LI", false},   {"DI", false}, {"MM", false},
      {"IIII", false}, {"IC", false}, {"VX", false}, {"VV", false},   {"CIVIL", false}, {"DIM", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(word_list::looks_like_roman_numeral(c.word), c.numeral) << c.word;
}

TEST(WordList, ReadWordSetSkipsNotesAndBlanksAndFoldsCase) {
  const std::vector<std::string> expected = {"BAD", "WORSE"};
  // "bad" and "Bad" become one entry only after folding, and the input has worse first, so the
  // expected order also proves the sort. The second note starts with a tab.
  EXPECT_EQ(word_list::read_word_set("# from a public list\n\n  worse \r\nbad\nBad\n\t# note\n"), expected);
}

TEST(WordList, MakeLeavesOutExcludedShortLongAndVowellessWords) {
  const std::vector<std::string> sources = {"cat\ncats\nox\nkb\nsh\nbrr\nbad\nbads\nstrengths\npsst\n"};
  struct Case {
    const char* name;
    word_list::MakeOptions options;
    std::vector<std::string> expected;
  };
  // The options are filled by position: shortest, longest, excluded, keep_vowelless. Reordering
  // the fields of MakeOptions would change what these cases mean. DOG is excluded though no source
  // has it, which must do no harm, and the last case expects the same list as the defaults because
  // 0 and 99 are clamped to 2 and 15.
  const Case cases[] = {
      {"defaults drop vowelless abbreviations", {},
       {"BAD", "BADS", "BRR", "CAT", "CATS", "OX", "PSST", "SH", "STRENGTHS"}},
      {"excluded words, exact only", {2, 15, {"BAD", "DOG"}, false},
       {"BADS", "BRR", "CAT", "CATS", "OX", "PSST", "SH", "STRENGTHS"}},
      {"three to four letters", {3, 4, {}, false}, {"BAD", "BADS", "BRR", "CAT", "CATS", "PSST"}},
      {"keeping vowelless words", {2, 2, {}, true}, {"KB", "OX", "SH"}},
      {"bounds held within 2 to 15", {0, 99, {}, false},
       {"BAD", "BADS", "BRR", "CAT", "CATS", "OX", "PSST", "SH", "STRENGTHS"}},
  };
  for (const Case& c : cases) EXPECT_EQ(make_list(sources, c.options), c.expected) << c.name;
}

TEST(WordList, WarningsNameAbbreviationLikeLinesAndTooManyTwoLetterWords) {
  // CS and XIV are the two lines to be named. HM is a kept word, MIX is a numeral but also a word,
  // GYM has its Y, and KB lies after the Ctrl-Z and is not read.
  auto warnings = word_list::warnings_of("CAT\r\nCS\r\nHM\r\nMIX\r\nXIV\r\nGYM\r\n\x1a" "KB\r\n");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line, 2u);
  EXPECT_EQ(warnings[0].word, "CS");
  EXPECT_NE(warnings[0].why.find("no vowel"), std::string::npos);
  EXPECT_EQ(warnings[1].line, 5u);
  EXPECT_NE(warnings[1].why.find("roman numeral"), std::string::npos);

  // 150 two-letter words pass; 151 do not.
  std::string twos;
  for (char a = 'A'; a <= 'Z'; ++a) {
    // 26 first letters times 6 vowels give 156 different pairs, enough to cross the limit. Each
    // has a vowel, so none draws the abbreviation warning.
    for (char b : std::string("AEIOUY")) twos += std::string{a, b} + "\n";
  }
  std::vector<std::string> lines;
  // Each entry is two letters and an LF, hence the step of 3; the LF stays so that first() can
  // simply join entries.
  for (std::size_t at = 0; at < twos.size(); at += 3) lines.push_back(twos.substr(at, 3));
  // first(151) reads up to lines[150], so a shorter list must stop the test here.
  ASSERT_GE(lines.size(), 151u);
  auto first = [&](std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += lines[i];
    return t;
  };
  auto about_the_count = [](const std::vector<word_list::Problem>& w) {
    std::vector<word_list::Problem> out;
    // Keeps only the warning on the whole list. Pairs such as CI, II and VI are roman numerals and
    // bring warnings with their own line numbers, which would spoil the counts below.
    for (const auto& p : w) if (p.line == 0) out.push_back(p);
    return out;
  };
  EXPECT_TRUE(about_the_count(word_list::warnings_of(first(150))).empty());
  auto many = about_the_count(word_list::warnings_of(first(151)));
  ASSERT_EQ(many.size(), 1u);
  EXPECT_NE(many[0].why.find("151 two-letter words"), std::string::npos) << many[0].why;
}

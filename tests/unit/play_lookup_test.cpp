#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "play/lookup.h"
#include "store/dictionary.h"
#include "store/record.h"
#include "support/door_test.h"

namespace {

class LookupTest : public DoorTest {
 protected:
  LookupTest() {
    set_text(v.config.dictionaries[0].file_name, "WORDS.DIC");
    v.game.record.dictionary = 1;
  }
  void dictionary(const std::string& bytes) { write_file("WORDS.DIC", bytes); }
  int find(const char* word, char mode) {
    v.config.search_mode = mode;
    return lookup_word(v, word);
  }
  static constexpr char kModes[] = {'Y', 'y', 'N', 'n', ' '};
};

int sign(int x) { return (x > 0) - (x < 0); }

TEST_F(LookupTest, FindsWordsInAnyCaseAndGivesTheSideOfAMiss) {
  // Long enough that the bisection probes before its final scan.
  std::string list;
  for (char a = 'B'; a <= 'Y'; ++a) {
    for (char b = 'A'; b <= 'Z'; b += 5) list += std::string{a, b, 'X'} + "\n";
  }
  dictionary(list);
  const struct {
    const char* word;
    int side;  // 0 found, -1 stopped at a later word, +1 ran off the end
  } cases[] = {
      {"BAX", 0}, {"bax", 0}, {"MkX", 0}, {"YZX", 0}, {"yzx", 0}, {"QUX", 0},
      {"AAA", -1}, {"B", -1}, {"MKA", -1}, {"MKXX", -1}, {"ZZ", 1}, {"YZXA", 1}, {"", -1},
  };
  for (char mode : kModes) {
    for (const auto& c : cases) {
      int r = find(c.word, mode);
      if (c.side == 0) {
        EXPECT_EQ(r, 0) << c.word << " mode " << mode;
      } else {
        EXPECT_NE(r, 0) << c.word << " mode " << mode;
        // The scan stops at the word after; the bisection may also meet it.
        EXPECT_EQ(sign(r), c.side) << c.word << " mode " << mode;
      }
    }
  }
}

TEST_F(LookupTest, SmallAndOddFiles) {
  const struct {
    const char* what;
    std::string bytes;
    const char* word;
    bool found;
  } cases[] = {
      {"one word", "HELLO\n", "hello", true},
      {"one word, no line end", "HELLO", "HELLO", true},
      {"one word, before it", "HELLO\n", "ABC", false},
      {"one word, after it", "HELLO\n", "WORLD", false},
      {"empty file", "", "HELLO", false},
      {"only line ends", "\n\n\r\n", "HELLO", false},
      {"only a Ctrl-Z", "\x1a", "HELLO", false},
      {"only one-letter lines", "A\nB\n", "AB", false},
      {"CR LF", "APPLE\r\nBERRY\r\nCHERRY\r\nDATE\r\n", "CHERRY", true},
      {"CR LF, last", "APPLE\r\nBERRY\r\nCHERRY\r\nDATE\r\n", "date", true},
      {"CR LF, first", "APPLE\r\nBERRY\r\nCHERRY\r\nDATE\r\n", "APPLE", true},
      {"CR LF, not there", "APPLE\r\nBERRY\r\nCHERRY\r\nDATE\r\n", "BERR", false},
      {"Ctrl-Z after the text", "APPLE\r\nBERRY\r\n\x1a", "BERRY", true},
      {"Ctrl-Z after the text, miss", "APPLE\r\nBERRY\r\n\x1a", "ZEBRA", false},
  };
  for (const auto& c : cases) {
    dictionary(c.bytes);
    for (char mode : {'Y', 'N'}) EXPECT_EQ(find(c.word, mode) == 0, c.found) << c.what << " mode " << mode;
  }
  // In an empty file the bisection meets the end while looking for a line
  // start: -1.
  dictionary("");
  EXPECT_EQ(find("HELLO", 'Y'), -1);
}

TEST_F(LookupTest, CtrlZEndsTheTextOfAScan) {
  dictionary("APPLE\nBERRY\n\x1a" "CHERRY\n");
  EXPECT_EQ(find("BERRY", 'N'), 0);
  EXPECT_GT(find("CHERRY", 'N'), 0);
}

// Lists copied from old systems come padded with Ctrl-Z to a whole 128-byte
// record. The text ends at the first of them; a probe that lands in the
// padding is past the last word, not a reason to give up.
TEST_F(LookupTest, CtrlZPaddingAfterTheListHidesNoWord) {
  std::vector<std::string> words;
  for (char a = 'A'; a <= 'Z'; ++a) {
    for (char b = 'A'; b <= 'Z'; ++b) words.push_back(std::string{a, b, 'Q'});
  }
  std::string list;
  for (const auto& w : words) list += w + "\r\n";
  for (const std::string& end : {list + std::string(127, '\x1a'), list + "ZZZQ" + std::string(120, '\x1a')}) {
    dictionary(end);
    for (char mode : {'Y', 'N'}) {
      for (const auto& w : words) EXPECT_EQ(find(w.c_str(), mode), 0) << w << " mode " << mode;
      EXPECT_EQ(find("ZZZQ", mode) == 0, end.find("ZZZQ") != std::string::npos) << mode;
      EXPECT_NE(find("ZZZZ", mode), 0) << mode;
    }
  }
}

TEST_F(LookupTest, LongLinesAreCutNeverMatchedAndDoNotStopTheSearch) {
  // Sorted, with one word of 26 letters among short ones, and the first
  // line a run of 300 letters (a probe inside it walks back to the start of
  // the file; a bisection that kept lo there would probe it for ever).
  std::string list = std::string(300, 'A') + "\n";
  std::vector<std::string> words;
  for (char a = 'B'; a <= 'Y'; ++a) words.push_back(std::string{a, 'O', 'X'});
  words.push_back("MMABCDEFGHIJKLMNOPQRSTUVWXYZ");
  std::sort(words.begin(), words.end());
  for (const auto& w : words) list += w + "\n";
  dictionary(list);
  for (char mode : {'Y', 'N'}) {
    for (const auto& w : words) {
      if (w.size() > 20) continue;
      EXPECT_EQ(find(w.c_str(), mode), 0) << w << " mode " << mode;
    }
    // The first 20 letters of the long word are not a word of the list.
    EXPECT_NE(find("MMABCDEFGHIJKLMNOPQR", mode), 0) << mode;
    EXPECT_NE(find(std::string(20, 'A').c_str(), mode), 0) << mode;
  }
}

TEST_F(LookupTest, DamagedFilesEndEveryLookupAfterFewReads) {
  std::mt19937 rng(7);
  std::string garbage(20000, '\0');
  for (char& b : garbage) b = static_cast<char>(rng());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no line end", std::string(50000, 'M')},
      {"no line end, CRs", std::string(20000, '\r') + std::string(20000, 'M')},
      {"bytes of every value", garbage},
      {"byte 255 everywhere", std::string(5000, '\xff')},
      {"one long line among short", "ABC\nABD\n" + std::string(40000, 'K') + "\nXYZ\n"},
  };
  for (const auto& c : cases) {
    dictionary(c.bytes);
    for (const char* word : {"A", "MMMM", "ZZZZ", "K"}) {
      EXPECT_NE(find(word, 'Y'), 0) << c.what << " " << word;
      // The walk back and the scans go through the file in windows, never a
      // byte per read.
      EXPECT_LT(last_lookup_stats().reads, 200) << c.what << " " << word;
      find(word, 'N');
      EXPECT_LT(last_lookup_stats().reads, 200) << c.what << " " << word;
    }
  }
}

TEST_F(LookupTest, MissingDictionaryEndsTheVisit) {
  const struct {
    const char* what;
    int number;
    const char* file_name;
  } cases[] = {
      {"number 0", 0, "WORDS.DIC"},
      {"number 6", 6, "WORDS.DIC"},
      {"number -1", -1, "WORDS.DIC"},
      {"entry not configured", 2, ""},
      {"file missing", 2, "NONE.DIC"},
      // A name with a path is never opened, though the file is there.
      {"parent folder", 2, "../WORDS.DIC"},
      {"absolute path", 2, "/etc/passwd"},
      {"sub folder", 2, "SUB/WORDS.DIC"},
      {"DOS folder", 2, "SUB\\WORDS.DIC"},
  };
  dictionary("HELLO\n");
  std::filesystem::create_directory("SUB");
  write_file("SUB/WORDS.DIC", "HELLO\n");
  write_file("SUB\\WORDS.DIC", "HELLO\n");
  for (const auto& c : cases) {
    for (char mode : {'Y', 'N'}) {
      v.game.record.dictionary = static_cast<std::int16_t>(c.number);
      set_text(v.config.dictionaries[1].file_name, c.file_name);
      v.config.search_mode = mode;
      keys("x");
      take_output();
      expect_end(EndReason::stop, [&] { lookup_word(v, "HELLO"); });
      EXPECT_EQ(visible(take_output()), visible("\r\nUnable To Find Dictionary")) << c.what;
      EXPECT_EQ(term.keys_left(), 0u) << c.what;
      ASSERT_FALSE(console.notes().empty()) << c.what;  // the sysop is told why
    }
  }
}

TEST_F(LookupTest, DictionaryNameIsMatchedInAnyCaseAndClosedAfterEveryLookup) {
  std::string list;
  for (int i = 0; i < 500; ++i) list += std::string{char('A' + i / 26 % 26), char('A' + i % 26), 'Q'} + "\n";
  write_file("words.dic", list);
  auto open_files = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  auto before = open_files();
  for (char mode : {'Y', 'N'}) {
    EXPECT_EQ(find("AAQ", mode), 0);
    EXPECT_EQ(find("SFQ", mode), 0);
    EXPECT_NE(find("SFA", mode), 0);
    EXPECT_NE(find("ZZZ", mode), 0);
  }
  EXPECT_EQ(open_files(), before);
}

// Every word of the sample dictionary that is asked for is found, and every
// word that is not in it is not, by either method.
TEST_F(LookupTest, BothMethodsAnswerExactlyMembershipOfTheSampleDictionary) {
  const std::string path = data_path("english.dic");
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::vector<std::string> words;
  for (std::string w; std::getline(in, w);) words.push_back(w);
  ASSERT_GT(words.size(), 10000u);
  ASSERT_TRUE(std::is_sorted(words.begin(), words.end()));
  const std::set<std::string> members(words.begin(), words.end());
  std::filesystem::copy_file(path, dir + "/WORDS.DIC");

  std::mt19937 rng(1994);
  auto pick = [&] { return words[rng() % words.size()]; };
  std::vector<std::string> present, absent;
  present = {words.front(), words.back()};
  while (present.size() < 3000) present.push_back(pick());
  while (absent.size() < 3000) {
    std::string w = pick();
    switch (rng() % 4) {
      case 0: w[rng() % w.size()] = static_cast<char>('A' + rng() % 26); break;
      case 1: w += static_cast<char>('A' + rng() % 26); break;
      case 2: w.pop_back(); break;
      default: w.insert(w.begin() + static_cast<long>(rng() % w.size()), static_cast<char>('A' + rng() % 26));
    }
    if (!w.empty() && !members.count(w)) absent.push_back(w);
  }
  for (const char* w : {"A", "AAAAA", "ZZZZZZZZ", "ZZZZZZZZZZZZZZZ"}) {
    if (!members.count(w)) absent.push_back(w);
  }

  // The scan reads the file from the start, so it gets a share of the words.
  for (char mode : {'Y', 'N'}) {
    std::size_t step = mode == 'Y' ? 1 : 30;
    for (std::size_t i = 0; i < present.size(); i += step) {
      std::string lower = present[i];
      for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
      EXPECT_EQ(find(i % 2 ? lower.c_str() : present[i].c_str(), mode), 0) << present[i] << " mode " << mode;
    }
    for (std::size_t i = 0; i < absent.size(); i += step) {
      EXPECT_NE(find(absent[i].c_str(), mode), 0) << absent[i] << " mode " << mode;
    }
  }
}

}  // namespace

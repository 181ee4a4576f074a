// The shipped sample data: every dictionary vormel.cfg names is there, is a
// real word list, and passes the sysop's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "word_list.h"

namespace {

std::string read_from(const std::string& dir, const std::string& name) {
  std::ifstream in(dir + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file of the shipped sample data.
std::string read_data(const std::string& name) { return read_from(VORMELIN_DATA_DIR, name); }
// One of the kept lists the sample dictionaries are made with.
std::string read_kept_list(const std::string& name) { return read_from(VORMELIN_WORD_LISTS_DIR, name); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Listed {
  std::string file_name;
  std::string description;
};

// vormel.cfg as the door reads it: four note lines, the search mode, the
// count, then a name line and a description line per dictionary.
std::vector<Listed> listed_dictionaries(const std::string& cfg, char& mode, int& count) {
  std::vector<std::string> lines;
  std::istringstream in(cfg);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<Listed> out;
  if (lines.size() < 6) return out;
  mode = lines[4].empty() ? 0 : lines[4][0];
  count = lines[5].empty() ? -1 : lines[5][0] - '0';
  for (int k = 0; k < count && 7 + 2 * k < static_cast<int>(lines.size()); ++k) {
    out.push_back({lines[6 + 2 * k], lines[7 + 2 * k]});
  }
  return out;
}

}  // namespace

TEST(SampleDictionaries, ConfigListsShippedListsThatPassTheCheck) {
  char mode = 0;
  int count = 0;
  auto listed = listed_dictionaries(read_data("vormel.cfg"), mode, count);
  EXPECT_EQ(mode, 'Y');
  ASSERT_GE(count, 2);
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(count));
  for (const Listed& d : listed) {
    SCOPED_TRACE(d.file_name);
    EXPECT_LE(d.file_name.size(), 12u);
    EXPECT_EQ(d.file_name.find(' '), std::string::npos);
    EXPECT_FALSE(d.description.empty());
    EXPECT_LE(d.description.size(), 75u);
    std::string text = read_data(d.file_name);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1a'), std::string::npos);
    auto problems = word_list::check_list(text);
    EXPECT_TRUE(problems.empty()) << problems.front().line << " " << problems.front().word << " "
                                  << problems.front().why;
    std::size_t words = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_GE(words, 100000u);
  }
}

namespace {

struct Shipped {
  const char* dictionary;
  const char* two_letter_words;  // the kept list its two-letter words come from
  std::size_t two_letter_count;
};

const Shipped kShipped[] = {
    {"english.dic", "two-letter-american.txt", 107},
    {"british.dic", "two-letter-british.txt", 127},
};

}  // namespace

TEST(SampleDictionaries, HoldExactlyTheAcceptedTwoLetterWords) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.dictionary);
    std::vector<std::string> twos;
    for (const std::string& w : lines_of(read_data(s.dictionary))) {
      if (w.size() == 2) twos.push_back(w);
    }
    const std::vector<std::string> accepted = word_list::read_word_set(read_kept_list(s.two_letter_words));
    EXPECT_EQ(accepted.size(), s.two_letter_count);
    EXPECT_EQ(twos, accepted);
  }
}

TEST(SampleDictionaries, HoldNoExcludedWordNoAbbreviationAndCommonWordsOfTheirOwn) {
  const std::vector<std::string> excluded = word_list::read_word_set(read_kept_list("exclude-offensive.txt"));
  ASSERT_GE(excluded.size(), 200u);
  for (const Shipped& s : kShipped) {
    const std::string list_text = read_data(s.dictionary);
    const std::vector<std::string> list = lines_of(list_text);
    const std::string common_name = std::string(s.dictionary) + ".common";
    const std::string common_text = read_data(common_name);
    const std::vector<std::string> common = lines_of(common_text);
    auto check_one = [&](const std::string& name, const std::string& text, const std::vector<std::string>& words) {
      SCOPED_TRACE(name);
      std::vector<std::string> found;
      std::set_intersection(words.begin(), words.end(), excluded.begin(), excluded.end(),
                            std::back_inserter(found));
      EXPECT_TRUE(found.empty()) << found.size() << " excluded words, the first " << found.front();
      // No vowelless entry outside the kept few, no roman numeral.
      for (const auto& w : word_list::warnings_of(text)) ADD_FAILURE() << w.line << " " << w.word << ": " << w.why;
      EXPECT_TRUE(word_list::check_list(text).empty());
    };
    check_one(s.dictionary, list_text, list);
    check_one(common_name, common_text, common);
    // The robots' common words are a good part of the list and nothing else.
    SCOPED_TRACE(common_name);
    EXPECT_GE(common.size(), 40000u);
    EXPECT_LT(common.size(), list.size() * 2 / 3);
    EXPECT_TRUE(std::includes(list.begin(), list.end(), common.begin(), common.end()));
  }
}

// The shipped sample data: every dictionary vormel.cfg names is there, is a
// real word list, and passes the sysop's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "word_list.h"

namespace {

std::string read_data(const std::string& name) {
  std::ifstream in(std::string(VORMELIN_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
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

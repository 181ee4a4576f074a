// The expert's leave table: the features a leave is valued by, and the
// loader, which takes the saved table and refuses any damaged file or one
// learned for another game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "robot/leaves.h"

namespace {

// Every tile must be a capital A to Z, as its distance from 'A' indexes counts unchecked. The
// names keep the order in which leave_features writes them, so a comparison with an expected list
// checks the order as well as the set.
std::vector<std::string> names_of(const char* tiles, int bag) {
  int counts[26] = {};
  for (const char* t = tiles; *t != '\0'; ++t) ++counts[*t - 'A'];
  int features[kMaxLeaveFeatures];
  const int n = leave_features(counts, bag, features);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    // Feature numbers run phase by phase, kPhaseFeatures to each, so the quotient is the phase
    // from 0 and is shown from 1. The name itself leaves the phase out.
    names.push_back(std::to_string(features[i] / kPhaseFeatures + 1) + " " + leave_feature_name(features[i]));
  }
  return names;
}

// A table whose every value differs, so a line out of place shows.
LeaveTable sample_table() {
  std::vector<double> w(kLeaveFeatures);
  // Feature 0 gets (0 - 200) * 0.5 = -100 and feature 400 gets 100. Halves are exact both as
  // doubles and in the three decimals of the text, which the equality checks on weights() rely on.
  for (int i = 0; i < kLeaveFeatures; ++i) w[static_cast<std::size_t>(i)] = (i % 401 - 200) * 0.5;
  return LeaveTable(w);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // EXPECT_NE does not leave the function, and replace() at npos would throw, so a missing passage
  // fails the test and hands back the text unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// The bag counts sit on both sides of each phase limit: 40 and 39, 15 and 14, 1 and 0. EEQU shows
// that a doubled letter gives EE without a single E, and pairs with Q and U once each.
TEST(RobotLeaves, ALeaveIsValuedByItsLettersPairsAndBalanceInItsBagPhase) {
  const struct {
    const char* tiles;
    int bag;
    std::vector<std::string> names;
  } cases[] = {
      {"EEQU", 50, {"1 EE", "1 Q", "1 U", "1 EQ", "1 EU", "1 QU", "1 v3c1"}},
      {"SSS", 40, {"1 SSS", "1 v0c3"}},  // three or more of a letter are one feature
      {"Z", 39, {"2 Z", "2 v0c1"}},
      {"AI", 15, {"2 A", "2 I", "2 AI", "2 v2c0"}},
      {"Y", 14, {"3 Y", "3 v0c1"}},  // Y counts as a consonant
      {"Q", 1, {"3 Q", "3 v0c1"}},
      {"Q", 0, {"4 Q", "4 v0c1"}},
      {"", 60, {"1 v0c0"}},  // keeping nothing has its own value
  };
  for (const auto& c : cases) EXPECT_EQ(names_of(c.tiles, c.bag), c.names) << c.tiles << " " << c.bag;

  std::vector<double> w(kLeaveFeatures, 0.0);
  const auto set = [&](const std::string& name, double v) {
    // Only the first phase's numbers are searched, so these weights count for a full bag and stay
    // 0 later. A name that matches nothing sets nothing, without a failure.
    for (int i = 0; i < kPhaseFeatures; ++i) {
      if (leave_feature_name(i) == name) w[static_cast<std::size_t>(i)] = v;
    }
  };
  set("Q", -7);
  set("U", 2);
  set("QU", 4);
  set("v1c1", -0.5);
  const LeaveTable table(w);
  // Q -7, U 2, QU 4 and v1c1 -0.5 add up to -1.5; the zeros in the rack are empty places. Q alone
  // has v0c1, which was left at 0, so it stays at -7.
  EXPECT_DOUBLE_EQ(table.value_of_rack("Q0U0000", 60), -1.5);
  EXPECT_DOUBLE_EQ(table.value_of_rack("Q000000", 60), -7);
  EXPECT_DOUBLE_EQ(table.value_of_rack("Q000000", 10), 0);  // another phase
}

TEST(RobotLeaves, TheSavedTableLoadsAndATableReadsBackAsWritten) {
  std::string why;
  const std::optional<LeaveTable> saved = load_leave_table(VORMELIN_DATA_DIR "/robot_leaves.txt", &why);
  ASSERT_TRUE(saved) << why;
  EXPECT_TRUE(why.empty());
  // The leave of one Q is worth less near the end of the bag than early.
  EXPECT_LT(saved->value_of_rack("Q000000", 5), saved->value_of_rack("Q000000", 60));

  const LeaveTable table = sample_table();
  const std::string text = leave_table_text(table, {"a note"});
  const std::optional<LeaveTable> back = parse_leave_table(text, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->weights(), table.weights());
  // The same file with DOS line ends is the same table.
  std::string dos;
  // The check line was made for plain line ends, so this parses only if the added carriage returns
  // are kept out of the check.
  for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::optional<LeaveTable> from_dos = parse_leave_table(dos, &why);
  ASSERT_TRUE(from_dos) << why;
  EXPECT_EQ(from_dos->weights(), table.weights());
}

// Most cases spoil one passage of a good text and leave its old check line in place. The specific
// reason must still be the one reported, so tiles, letter values and line order have to be judged
// before the check is compared.
TEST(RobotLeaves, ADamagedOrMismatchedFileIsRefusedWithItsReason) {
  const std::string good = leave_table_text(sample_table(), {"a note"});
  std::vector<double> far(kLeaveFeatures, 0.0);
  // This table is written out whole instead of being edited afterwards, so the range is what
  // refuses it and not a stale check line.
  far[5] = 1250;
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "it is empty or holds notes only"},
      {"notes only", "# a note\n# another\n", "it is empty or holds notes only"},
      {"the header alone", "VORMELIN LEAVES 1\n", "the line \"tiles\" with 26 numbers is missing"},
      {"no letter values", good.substr(0, good.find("values")), "the line \"values\" with 26 numbers is missing"},
      {"another format", replaced(good, "VORMELIN LEAVES 1", "VORMELIN LEAVES 2"), "does not begin with"},
      {"another bag", replaced(good, "tiles 9 2 2 4 12", "tiles 9 2 2 4 13"),
       "learned for other tiles (E 13, this game 12)"},
      {"other letter values", replaced(good, "values 1 3 3 2 1 4 2 4 1 8 5 1 3 1 1 3 10",
                                       "values 1 3 3 2 1 4 2 4 1 8 5 1 3 1 1 3 11"),
       "learned for other letter values (Q 11, this game 10)"},
      {"cut short", good.substr(0, good.find("\n2 A ") + 1), "it ends before the value of 2 A"},
      {"cut after the last value", good.substr(0, good.rfind("check")), "its check line is missing"},
      {"a value changed", replaced(good, "1 A -100.000", "1 A -100.500"), "check does not match"},
      {"a note changed", replaced(good, "# a note", "# a nose"), "check does not match"},
      {"a line left out", replaced(good, "1 B ", "1 BB "), "expected the value of 1 B"},
      {"not a number", replaced(good, "\n1 A ", "\n1 A x"), "the value of A is not a number"},
      {"beyond 1,000 points", leave_table_text(LeaveTable(far), {}), "from -1000 to 1000"},
      {"a damaged check", replaced(good, "check ", "check x"), "its check line is damaged"},
      {"more after the check", good + "1 A 0.000\n", "it goes on after its check line"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case keeps an earlier reason from satisfying a later one.
    std::string why;
    EXPECT_FALSE(parse_leave_table(c.text, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST(RobotLeaves, TheLoaderSaysWhyAFileCannotBeRead) {
  std::string why;
  EXPECT_FALSE(load_leave_table("/nonexistent-dir/robot_leaves.txt", &why));
  EXPECT_NE(why.find("robot_leaves.txt"), std::string::npos) << why;
}

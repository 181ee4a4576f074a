#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "startup/settings.h"

// data/vormelin.ini.sample is the sysop's starting point: every key the door
// knows, commented out at its default. Read as it ships it changes nothing;
// with every key line uncommented it still changes nothing and draws no
// note, so no key in it is misspelt, unknown or shown at a wrong default.

namespace {

std::string sample_text() {
  std::ifstream in(VORMELIN_DATA_DIR "/vormelin.ini.sample", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void expect_defaults(const Settings& got) {
  const Settings want;
  EXPECT_EQ(got.door.idle_ms, want.door.idle_ms);
  EXPECT_EQ(got.door.honour_time_left, want.door.honour_time_left);
  EXPECT_EQ(got.robot.enabled, want.robot.enabled);
  ASSERT_EQ(got.robot.name_count, want.robot.name_count);
  for (int i = 0; i < kMaxRobotNames; ++i) EXPECT_STREQ(got.robot.names[i], want.robot.names[i]) << i;
  EXPECT_EQ(got.robot.strength, want.robot.strength);
  EXPECT_EQ(got.robot.join_after_days, want.robot.join_after_days);
  EXPECT_EQ(got.robot.hall_of_fame, want.robot.hall_of_fame);
}

}  // namespace

TEST(SettingsSample, ShowsEveryKeyAtItsDefault) {
  const std::string text = sample_text();
  ASSERT_FALSE(text.empty()) << "data/vormelin.ini.sample is missing";

  const SettingsRead as_shipped = parse_settings(text);
  EXPECT_TRUE(as_shipped.notes.empty()) << as_shipped.notes.front();
  expect_defaults(as_shipped.settings);

  // "; key = value" lines become "key = value"; the prose lines stay comments.
  const std::regex key_line(R"(^; ([a-z_]+ = ))", std::regex::multiline);
  const std::string uncommented = std::regex_replace(text, key_line, "$1");
  ASSERT_NE(uncommented, text) << "the sample holds no commented-out key";
  const SettingsRead every_key = parse_settings(uncommented);
  for (const std::string& note : every_key.notes) ADD_FAILURE() << note;
  expect_defaults(every_key.settings);
}

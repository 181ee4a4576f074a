#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "league/keys.h"
#include "startup/settings.h"

// data/vormelin.ini.sample is the sysop's starting point: every key the door
// knows, commented out at its default. Read as it ships it changes nothing;
// with every key line uncommented it still changes nothing and draws no
// note, so no key in it is misspelt, unknown or shown at a wrong default.
// The league's keys have no defaults: uncommented, their example values
// turn league play on exactly as written, and the [peers] example line, with
// a real public key in place of its placeholder, gives one peer.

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

void expect_sample_league(const LeagueSettings& got) {
  ASSERT_TRUE(got.enabled);
  EXPECT_STREQ(got.name, "VORMNET");
  EXPECT_STREQ(got.board, "ALFA");
  EXPECT_STREQ(got.address, "99:1/1");
  EXPECT_STREQ(got.outbound, "/var/spool/ftn/outb");
  EXPECT_STREQ(got.inbound, "/var/spool/ftn/in");
  EXPECT_STREQ(got.key, "ALFA.KEY");
}

}  // namespace

TEST(SettingsSample, ShowsEveryKeyAtItsDefault) {
  const std::string text = sample_text();
  ASSERT_FALSE(text.empty()) << "data/vormelin.ini.sample is missing";

  const SettingsRead as_shipped = parse_settings(text);
  EXPECT_TRUE(as_shipped.notes.empty()) << as_shipped.notes.front();
  expect_defaults(as_shipped.settings);
  EXPECT_FALSE(as_shipped.settings.league.enabled);
  EXPECT_EQ(as_shipped.settings.league.peer_count, 0);

  // "; key = value" lines become "key = value"; the prose lines stay comments.
  const std::regex key_line(R"(^; ([a-z_]+ = ))", std::regex::multiline);
  const std::string uncommented = std::regex_replace(text, key_line, "$1");
  ASSERT_NE(uncommented, text) << "the sample holds no commented-out key";
  const SettingsRead every_key = parse_settings(uncommented);
  for (const std::string& note : every_key.notes) ADD_FAILURE() << note;
  expect_defaults(every_key.settings);
  expect_sample_league(every_key.settings.league);
  EXPECT_EQ(every_key.settings.league.peer_count, 0) << "the [peers] example line was read as a peer";

  const std::string peer_line = "; BETA = 99:1/2 <public key>\n";
  const std::size_t at = uncommented.find(peer_line);
  ASSERT_NE(at, std::string::npos) << "the sample lacks the [peers] example line";
  const std::string key = "q9Z+I+nxhspsa5+7lOVpkWI5aP4Dwj2LMTeVfjgSwdc=";
  std::string with_peer = uncommented;
  with_peer.replace(at, peer_line.size(), "BETA = 99:1/2 " + key + "\n");
  const SettingsRead with_a_peer = parse_settings(with_peer);
  for (const std::string& note : with_a_peer.notes) ADD_FAILURE() << note;
  expect_defaults(with_a_peer.settings);
  expect_sample_league(with_a_peer.settings.league);
  ASSERT_EQ(with_a_peer.settings.league.peer_count, 1);
  EXPECT_STREQ(with_a_peer.settings.league.peers[0].tag, "BETA");
  EXPECT_STREQ(with_a_peer.settings.league.peers[0].address, "99:1/2");
  EXPECT_EQ(public_key_text(with_a_peer.settings.league.peers[0].public_key), key);
}

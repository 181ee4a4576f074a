/*
 * Checks how the [league] and [peers] sections of the settings text are read by parse_settings,
 * which returns the settings together with notes on what it turned down. A table appends lines to
 * a complete league section and compares whether league play is on, which peers were kept, and the
 * note given. A second test looks at the form in which accepted values are stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/keys.h"
#include "startup/settings.h"
#include "store/record.h"

namespace {

const std::string kKeyB = "q9Z+I+nxhspsa5+7lOVpkWI5aP4Dwj2LMTeVfjgSwdc=";
const std::string kKeyC = "FeqQ5Ai6HsJzMQb3VKHT6YUWZMEqyq6nhzRgJqkWHqE=";

// Ends inside [league], so a case can append a second "board" or "name" line directly, or open
// [peers] first.
const std::string kLeague =
    "[league]\n"
    "name = VormNet\n"
    "board = alfa\n"
    "address = 99:1/1\n"
    "outbound = /var/spool/ftn/outb   ; the mailer's outbound\n"
    "inbound = /var/spool/ftn/in\n"
    "key = ALFA.KEY\n";

struct Case {
  const char* what;
  std::string text;
  bool enabled;
  std::vector<std::string> peers;  // tags kept, in order
  std::string note;                // a part of a note expected; empty: no note
};

}  // namespace

TEST(LeagueSettings, LeagueIsOnOnlyWhenEverythingIsGiven) {
  // A bad value is dropped and an earlier good one stays: after "board = ALFAS" the board is still
  // alfa and the league is on. With no earlier value, as for the address, the league goes off. A
  // bad peer line costs only that peer. Of two peers with the same tag, in whatever case, or the
  // same key, the first is kept.
  const std::vector<Case> cases = {
      {"no league", "[door]\nidle_minutes = 5\n", false, {}, ""},
      {"a whole league", kLeague + "[peers]\nBETA = 99:1/2 " + kKeyB + "\ngama = 99:1/3.4 " + kKeyC + "\n", true,
       {"BETA", "GAMA"}, ""},
      {"no peers yet", kLeague, true, {}, ""},
      {"the key missing", "[league]\nname = N\nboard = A\naddress = 1:1/1\noutbound = o\ninbound = i\n", false, {},
       "lacks key; league play is off"},
      {"a tag too long", kLeague + "board = ALFAS\n", true, {}, "[league] board = \"ALFAS\" is not a tag"},
      {"a bad address", "[league]\nname = N\nboard = A\naddress = 1:1\noutbound = o\ninbound = i\nkey = k\n", false,
       {}, "is not an FTN address"},
      {"a bad public key", kLeague + "[peers]\nBETA = 99:1/2 " + kKeyB.substr(1) + "\n", true, {},
       "[peers] BETA is not ADDRESS PUBLIC-KEY"},
      {"a peer without its key", kLeague + "[peers]\nBETA = 99:1/2\n", true, {}, "is not ADDRESS PUBLIC-KEY"},
      {"a tag given twice", kLeague + "[peers]\nBETA = 99:1/2 " + kKeyB + "\nbeta = 99:1/3 " + kKeyC + "\n", true,
       {"BETA"}, "beta is given twice"},
      {"one key for two peers", kLeague + "[peers]\nBETA = 99:1/2 " + kKeyB + "\nGAMA = 99:1/3 " + kKeyB + "\n", true,
       {"BETA"}, "has the public key of another peer"},
      {"this board's own tag", kLeague + "[peers]\nALFA = 99:1/2 " + kKeyB + "\n", true, {}, "board's own tag"},
      {"peers without a league", "[peers]\nBETA = 99:1/2 " + kKeyB + "\n", false, {}, "[peers] without [league]"},
      {"a league name with a blank", kLeague + "name = Vorm Net\n", true, {}, "is not 1 to 16 letters"},
  };
  for (const Case& c : cases) {
    const SettingsRead got = parse_settings(c.text);
    const LeagueSettings& l = got.settings.league;
    EXPECT_EQ(l.enabled, c.enabled) << c.what;
    // Must stop the test on a mismatch, since the loop below indexes peers by the expected count.
    ASSERT_EQ(l.peer_count, static_cast<int>(c.peers.size())) << c.what;
    for (std::size_t i = 0; i < c.peers.size(); ++i) EXPECT_EQ(l.peers[i].tag, c.peers[i]) << c.what;
    if (c.note.empty()) {
      EXPECT_TRUE(got.notes.empty()) << c.what << ": " << (got.notes.empty() ? "" : got.notes[0]);
    } else {
      std::string all;
      // One mistake may draw several notes, so the expected text is looked for in all of them
      // joined.
      for (const std::string& n : got.notes) all += n + "\n";
      EXPECT_NE(all.find(c.note), std::string::npos) << c.what << ": " << all;
    }
  }
}

TEST(LeagueSettings, ValuesAreKeptInTheFormPacketsUse) {
  // Leading zeros and a point of 0 are dropped, so 99:01/002.0 is stored as 99:1/2. Names and tags
  // go to upper case, while paths keep theirs.
  const SettingsRead got = parse_settings(kLeague + "[peers]\nbeta = 99:01/002.0 " + kKeyB + "\n");
  const LeagueSettings& l = got.settings.league;
  ASSERT_TRUE(l.enabled);
  EXPECT_STREQ(l.name, "VORMNET");
  EXPECT_STREQ(l.board, "ALFA");
  // The "; the mailer's outbound" remark and the blanks before it are cut from the value.
  EXPECT_STREQ(l.outbound, "/var/spool/ftn/outb");
  EXPECT_STREQ(l.key, "ALFA.KEY");
  ASSERT_EQ(l.peer_count, 1);
  EXPECT_STREQ(l.peers[0].tag, "BETA");
  EXPECT_STREQ(l.peers[0].address, "99:1/2");
  // Turning the stored key back into text must give the same string, which shows that it was
  // decoded without loss.
  EXPECT_EQ(public_key_text(l.peers[0].public_key), kKeyB);
}

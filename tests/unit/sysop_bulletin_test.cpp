// vormsysop bulletin: what the score bulletins show, and that every one of
// them fits a BBS screen (80 columns, 23 lines) in the bytes it may hold,
// whatever the games, the hall of fame and the sysop's header and footer.
#include <gtest/gtest.h>

#include <filesystem>

#include "bulletin.h"
#include "support/ansi_screen.h"
#include "unit/sysop_fixture.h"

namespace {

struct Measure {
  int lines = 0;
  int widest = 0;
  std::string bad_byte;  // the first byte outside the allowed range
};

// The visible shape of a bulletin: ANSI sequences take no room, CR goes
// back to the line's start and LF ends a line. `ansi` allows ESC sequences
// and code page 437 bytes; plain ASCII allows printable ASCII only.
Measure measure(const std::string& bytes, bool ansi) {
  Measure m;
  int column = 0;
  bool pending_line = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (ansi && b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) ++i;
      continue;
    }
    if (b == '\r') {
      column = 0;
    } else if (b == '\n') {
      ++m.lines;
      column = 0;
      pending_line = false;
    } else if (b >= 0x20 && b < 0x7f ? true : (ansi && b >= 0x80 && b != 0xff)) {
      ++column;
      pending_line = true;
      m.widest = std::max(m.widest, column);
    } else if (m.bad_byte.empty()) {
      m.bad_byte = "byte " + std::to_string(b) + " at " + std::to_string(i);
    }
  }
  if (pending_line) ++m.lines;
  return m;
}

FameEntry entry(const char* date, int game, std::vector<FamePlayer> players, std::vector<std::string> winners) {
  return {date, game, "Test Words", std::move(players), std::move(winners)};
}

class SysopBulletin : public SysopTest {
 protected:
  // The same header and footer in both forms, less the ANSI colours in the
  // plain one.
  Bulletin make(const std::vector<FameEntry>& fame, const std::string& head = {}, const std::string& foot = {}) {
    auto plain = [](std::string text) {
      for (std::size_t at; (at = text.find("\x1b[1;36m")) != std::string::npos;) text.erase(at, 7);
      return text;
    };
    return make_bulletin(summarize_games(DoorConfig{}, run_), fame, run_, head, foot, plain(head), plain(foot));
  }
  // The bulletin drawn on a screen the way a BBS shows it.
  AnsiScreen shown(const Bulletin& b) {
    AnsiScreen screen;
    screen.feed(b.ans);
    return screen;
  }
  void expect_fits(const Bulletin& b, const char* what) {
    const Measure ans = measure(b.ans, true);
    const Measure asc = measure(b.asc, false);
    EXPECT_LE(ans.lines, kBulletinLines) << what;
    EXPECT_LE(ans.widest, kBulletinColumns) << what;
    EXPECT_EQ(ans.bad_byte, "") << what;
    EXPECT_LE(asc.lines, kBulletinLines) << what;
    EXPECT_LE(asc.widest, kBulletinColumns) << what;
    EXPECT_EQ(asc.bad_byte, "") << what;
    EXPECT_EQ(ans.lines, asc.lines) << what;
    // A full 80-column line would make many terminals wrap before its line
    // end and show an empty line after it; the tool's rows stop short and
    // end without blanks.
    EXPECT_EQ(b.asc.find(" \r\n"), std::string::npos) << what;
  }

  SysopRun run_ = sysop();
};

TEST_F(SysopBulletin, ShowsGamesInProgressWinnersAndTheHallOfFame) {
  store_sample_games();
  const std::vector<FameEntry> fame = {
      entry("2026-03-01", 5, {{"dan", 180}, {"erin", 200}}, {"erin"}),
      entry("2026-03-08", 6, {{"erin", 150}, {"alice", 310}}, {"alice"}),
      entry("2026-03-10", 7, {{"erin", 240}, {"dan", 100}}, {"erin"}),
  };
  const Bulletin b = make(fame);
  expect_fits(b, "sample");
  const AnsiScreen s = shown(b);
  EXPECT_EQ(s.row_text(1, 1, 39), " V O R M E L I N    Scores Of 3/14/2026");
  EXPECT_EQ(s.at(2, 1).bg, 1);  // the title in the door's tile colours
  EXPECT_EQ(s.row_text(2, 1, 17), "Games In Progress");
  EXPECT_EQ(s.at(1, 2).bg, 0);  // the title's red ends with the title
  // Game 2 only (1 waits, 3 is completed, 4 is damaged): alice leads and
  // may move, bob moved today.
  EXPECT_EQ(s.row_text(3, 1, 43), "Game   2 *alice        24   bob           7");
  EXPECT_EQ(s.at(10, 3).fg, 1);  // the * in red
  EXPECT_EQ(s.row_text(4, 1, 14), "Latest Winners");
  EXPECT_EQ(s.row_text(5, 1, 45), "3/10/2026  Game   7  erin won with 240  (dan ");
  EXPECT_EQ(s.row_text(7, 1, 40), "3/1/2026   Game   5  erin won with 200  ");
  EXPECT_EQ(s.row_text(8, 1, 55), "Hall Of Fame: Most Wins                 Best Game Score");
  EXPECT_EQ(s.row_text(9, 1, 80),
            " 1. erin                            2    1. alice               310 3/8/2026    ");
  EXPECT_EQ(s.row_text(10, 1, 67), " 2. alice                           1    2. erin                240");
  EXPECT_EQ(s.row_text(11, 41, 67), " 3. dan                 180");
  EXPECT_TRUE(s.blank(1, 12, 80, 25));
  // The plain form says the same.
  EXPECT_NE(b.asc.find("\r\nGame   2 *alice        24   bob           7\r\n"), std::string::npos) << b.asc;
  EXPECT_EQ(b.asc.find('\x1b'), std::string::npos);
}

TEST_F(SysopBulletin, FitsTheScreenWhateverItHoldsToShow) {
  const std::string long_name(30, 'n');
  const std::string cp437_name = "J\x81rgen";  // u with diaeresis in code page 437
  std::vector<FameEntry> many;
  for (int i = 0; i < 40; ++i) {
    std::string a = "player" + std::to_string(i) + long_name;
    many.push_back(entry("2026-02-01", i + 1, {{a, 100 + i}, {cp437_name, 90}, {"c", 5}, {"d\x01", -3}}, {a}));
  }
  struct Case {
    const char* what;
    int games;  // four-player games in progress with long names
    std::vector<FameEntry> fame;
    std::string head, foot;
  } cases[] = {
      {"empty door", 0, {}, {}, {}},
      {"crowded door", 20, many, {}, {}},
      {"with header and footer", 20, many, "\x1b[1;36mMY BBS\r\nscores\r\n", "bye\r\n"},
      {"tall header", 3, many, std::string(14, '\n'), {}},
      {"header without line end", 3, many, "top", "bottom"},
  };
  for (const Case& c : cases) {
    write_file("GAME001.DAT", "");  // a damaged file too
    for (int n = 1; n <= c.games; ++n) {
      GameRecord g = game_of('i', {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
      for (int k = 0; k < 4; ++k) set_text(g.slots[k].name, long_name.substr(0, 29) + std::to_string(k));
      store_game(n + 1, g);
    }
    const Bulletin b = make(c.fame, c.head, c.foot);
    expect_fits(b, c.what);
    EXPECT_EQ(b.problem, "") << c.what;
    // Four players with long names: the last one's score still shows.
    if (c.games > 0) {
      EXPECT_NE(b.asc.find(long_name.substr(0, 11) + "   1\r\n"), std::string::npos) << c.what << "\n" << b.asc;
    }
    for (int n = 1; n <= c.games; ++n) std::filesystem::remove(game_file_name(n + 1));
  }
}

TEST_F(SysopBulletin, HeaderAndFooterThatLeaveNoRoomAreLeftOut) {
  const Bulletin b = make({}, std::string(12, '\n'), std::string(6, '\n'));
  EXPECT_EQ(b.problem, "bullhead and bullfoot take 18 of the 23 lines, leaving fewer than 7; they were left out");
  expect_fits(b, "too tall");
  EXPECT_EQ(shown(b).row_text(1, 2, 16), "V O R M E L I N");
}

TEST_F(SysopBulletin, CommandWritesBothFilesWholeWithTheSysopsArtAround) {
  store_sample_games();
  write_file("VORMFAME.TXT", "2026-03-10\t7\tTest Words\t2\terin\t240\tdan\t100\terin\r\n");
  write_file("bullhead.ans", "\x1b[1;36mWELCOME\r\n\x1a SAUCE00 not shown");
  write_file("bullfoot.asc", "--- the end ---\r\n");
  std::filesystem::create_directory("out");
  SysopRun r = sysop();
  EXPECT_EQ(bulletin_command(r, dir + "/out"), 0) << err.str();
  const std::string ans = read_file("out/VORMELIN.ANS");
  const std::string asc = read_file("out/VORMELIN.ASC");
  EXPECT_EQ(ans.substr(0, 17), "\x1b[1;36mWELCOME\r\n\x1b") << visible(ans.substr(0, 20));
  EXPECT_EQ(ans.find("SAUCE"), std::string::npos);
  EXPECT_NE(asc.find("erin won with 240"), std::string::npos);
  EXPECT_EQ(asc.substr(asc.size() - 17), "--- the end ---\r\n");
  // The header's line, then the title and the sections' 7 lines.
  EXPECT_EQ(measure(ans, true).lines, 1 + 8) << asc;
  // Only the two files: no copy left under a temporary name.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator("out")) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(out.str(), "Wrote " + dir + "/out/VORMELIN.ANS\nWrote " + dir + "/out/VORMELIN.ASC\n");
}

TEST_F(SysopBulletin, CommandSaysWhenTheHallOfFameHasBadLines) {
  write_file("VORMFAME.TXT", "scribble\r\n");
  SysopRun r = sysop();
  EXPECT_EQ(bulletin_command(r, ""), 1);
  EXPECT_NE(err.str().find("VORMFAME.TXT: 1 lines are not hall-of-fame lines"), std::string::npos) << err.str();
  EXPECT_TRUE(file_exists("VORMELIN.ANS"));
}

}  // namespace

namespace {

// [robot] hall_of_fame: the robot, in any case of its name, left out of both
// rankings or not; the game it won still gives erin her best score, and the
// latest winners still say who won.
TEST_F(SysopBulletin, RobotsLeftOutOfTheRankingsWhenTheSysopSaysSo) {
  write_file("VORMFAME.TXT",
             "2026-03-08\t6\tTest Words\t2\tRITA ROBOT\t400\terin\t330\tRITA ROBOT\r\n"
             "2026-03-10\t7\tTest Words\t2\terin\t240\tdan\t100\terin\r\n");
  struct Case {
    const char* ini;
    std::string first_row;  // the first row of the two rankings
    std::string second_row;
  } cases[] = {
      {"[robot]\nnames = Rita Robot\n",
       " 1. RITA ROBOT                      1    1. RITA ROBOT          400 3/8/2026",
       " 2. erin                            1    2. erin                330 3/8/2026"},
      {"[robot]\nnames = Rita Robot\nhall_of_fame = no\n",
       " 1. erin                            1    1. erin                330 3/8/2026",
       "                                         2. dan                 100 3/10/2026"},
  };
  for (const Case& c : cases) {
    write_file("vormelin.ini", c.ini);
    out.str("");
    SysopRun r = sysop();
    ASSERT_EQ(bulletin_command(r, ""), 0) << err.str();
    const std::string asc = read_file("VORMELIN.ASC");
    EXPECT_NE(asc.find("\r\n" + c.first_row), std::string::npos) << c.ini << asc;
    EXPECT_NE(asc.find("\r\n" + c.second_row), std::string::npos) << c.ini << asc;
    EXPECT_NE(asc.find("3/8/2026   Game   6  RITA ROBOT won with 400  (erin 330)"), std::string::npos) << asc;
  }
}

}  // namespace

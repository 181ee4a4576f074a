// The league's own state files as a sysop's editor or a damaged disk may
// leave them: a peer's numbers are read only when every one of them is
// there once and in range (a guess could apply a message twice), and a
// refused move's line is taken only when it is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "store/league_files.h"
#include "support/league_boards.h"

namespace {

// The nine lines that must each be there once, in the order the writer uses. The first line is 15
// characters long with its line end, so substr(15) below swaps it for a bad one.
const char kWhole[] =
    "packets_sent 3\nmessages_queued 7\nmessages_sent 6\nacked 5\napplied 4\n"
    "ack_sent 4\npackets_taken 2\nlast_heard 1798200000\nlast_heard_day 46019\n";

TEST(LeagueFiles, APeerStateIsReadOnlyWhenWholeAndInRange) {
  // The last three members are compared only when read is true, so rows to be refused leave them
  // out. Several rows sit one step past a limit: 32768 for the signed days_ahead, 65536 for the
  // unsigned last_heard_day, 4294967296 for a 32-bit count, 65 characters for a note's facts. The
  // row cut at 60 bytes ends inside the word applied, three letters in.
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    // Optional because 0 is a real difference between two clocks; no value means that none was
    // seen. The other two simply start at 0 when their line is absent.
    std::optional<std::int64_t> clock_ahead = {};
    int days_ahead = 0;
    std::int64_t last_written = 0;
  } cases[] = {
      {"whole", kWhole, true},
      {"whole, with the clocks", std::string(kWhole) + "clock_ahead -86390\ndays_ahead -1\n", true, -86390, -1},
      {"whole, a clock seen, no days", std::string(kWhole) + "clock_ahead 120\n", true, 120, 0},
      {"whole, with the last packet's time", std::string(kWhole) + "last_written 1798203600\n", true, {}, 0, 1798203600},
      {"a last packet's time before 1970", std::string(kWhole) + "last_written -1\n", false},
      {"days past 16 bits", std::string(kWhole) + "days_ahead 32768\n", false},
      {"a clock difference past any two clocks", std::string(kWhole) + "clock_ahead -1000000000000\n", false},
      {"a minus sign alone", std::string(kWhole) + "days_ahead -\n", false},
      {"whole, with blank lines", std::string("\n") + kWhole + "\n", true},
      {"empty", "", false},
      {"cut short", std::string(kWhole).substr(0, 60), false},
      {"a number missing", std::string(kWhole).substr(0, std::string(kWhole).find("last_heard_day")), false},
      {"a number twice", std::string(kWhole) + "acked 5\n", false},
      {"an unknown line", std::string(kWhole) + "colour blue\n", false},
      {"no number", "packets_sent \n" + std::string(kWhole).substr(15), false},
      {"a negative number", "packets_sent -3\n" + std::string(kWhole).substr(15), false},
      {"a day past 16 bits", std::string(kWhole).substr(0, std::string(kWhole).find("last_heard_day")) +
                                 "last_heard_day 65536\n",
       false},
      {"a count past 32 bits", "packets_sent 4294967296\n" + std::string(kWhole).substr(15), false},
      {"garbage", std::string("\x01\xff\x7f\0zz", 6), false},
      {"with notes", std::string(kWhole) + "note 5 46019.P.46018.Y\nnote 7 none\n", true},
      {"a note with no facts", std::string(kWhole) + "note 5\n", false},
      {"a note with a blank in its facts", std::string(kWhole) + "note 5 46019 P\n", false},
      {"notes out of order", std::string(kWhole) + "note 7 none\nnote 5 none\n", false},
      {"a note twice", std::string(kWhole) + "note 5 none\nnote 5 none\n", false},
      {"a note of message 0", std::string(kWhole) + "note 0 none\n", false},
      {"a note's facts too long", std::string(kWhole) + "note 5 " + std::string(65, 'a') + "\n", false},
  };
  LeagueBoard alfa("ALFA", "99:1/1");
  std::filesystem::create_directories(alfa.dir.file("LEAGUE/PEERS"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row overwrites the same file, so nothing of the row before is left.
    alfa.dir.write("LEAGUE/PEERS/BETA.TXT", c.bytes);
    in_board(alfa, [&] {
      std::string why;
      const auto state = read_peer_state("BETA", &why);
      EXPECT_EQ(state.has_value(), c.read) << why;
      if (!c.read) {
        // A refusal has to name the file, so that the sysop knows which one to mend.
        EXPECT_NE(why.find("LEAGUE/PEERS/BETA.TXT"), std::string::npos) << why;
      } else {
        EXPECT_EQ(state->packets_sent, 3u);
        EXPECT_EQ(state->messages_queued, 7u);
        EXPECT_EQ(state->acked, 5u);
        EXPECT_EQ(state->last_heard, 1798200000);
        EXPECT_EQ(state->last_heard_day, 46019u);
        EXPECT_EQ(state->clock_ahead, c.clock_ahead);
        EXPECT_EQ(state->days_ahead, c.days_ahead);
        EXPECT_EQ(state->last_written, c.last_written);
        // Just one of the readable rows holds notes, so the two expected notes can be written out
        // here.
        if (c.bytes.find("note") != std::string::npos) {
          // The checks below index the list. Inside a lambda an ASSERT leaves the lambda only, and
          // the loop goes on with the next row.
          ASSERT_EQ(state->notes.size(), 2u);
          EXPECT_EQ(state->notes[0].number, 5u);
          // The facts are kept as plain text and not taken apart; they may hold no blank, since a
          // blank separates the fields of a line.
          EXPECT_EQ(state->notes[0].facts, "46019.P.46018.Y");
          EXPECT_EQ(state->notes[1].number, 7u);
          // Written back as it was read.
          ASSERT_TRUE(write_peer_state("BETA", *state));
          // Compared byte by byte, which the row with blank lines could not pass: its blank lines
          // leave no trace in the state.
          EXPECT_EQ(alfa.dir.read("LEAGUE/PEERS/BETA.TXT"), c.bytes);
        }
      }
    });
  }
  // A peer never heard from has no file: all its numbers are zero.
  alfa.dir.remove("LEAGUE/PEERS/BETA.TXT");
  // No file is a valid start, unlike an empty file, which the table above refuses: an empty one
  // may once have held numbers.
  in_board(alfa, [] {
    const auto state = read_peer_state("BETA");
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->packets_sent, 0u);
    EXPECT_EQ(state->applied, 0u);
  });
}

TEST(LeagueFiles, APeerStateWithoutClocksIsWrittenAsBeforeTheyWereKept) {
  LeagueBoard alfa("ALFA", "99:1/1");
  // The clocks, the last packet's time and the notes are left unset, and none of them may leave a
  // line in the file. A writer that put down "days_ahead 0" would fail the comparison with kWhole.
  PeerState s;
  s.packets_sent = 3;
  s.messages_queued = 7;
  s.messages_sent = 6;
  s.acked = 5;
  s.applied = 4;
  s.ack_sent = 4;
  s.packets_taken = 2;
  s.last_heard = 1798200000;
  s.last_heard_day = 46019;
  in_board(alfa, [&] { ASSERT_TRUE(write_peer_state("BETA", s)); });
  EXPECT_EQ(alfa.dir.read("LEAGUE/PEERS/BETA.TXT"), kWhole);

  s.clock_ahead = -3600;
  s.days_ahead = 1;
  in_board(alfa, [&] { ASSERT_TRUE(write_peer_state("BETA", s)); });
  // The second write replaces the file and does not add to it: the nine lines are there once, with
  // the optional ones behind them.
  EXPECT_EQ(alfa.dir.read("LEAGUE/PEERS/BETA.TXT"), std::string(kWhole) + "clock_ahead -3600\ndays_ahead 1\n");
  in_board(alfa, [] {
    const auto back = read_peer_state("BETA");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->clock_ahead, -3600);
    EXPECT_EQ(back->days_ahead, 1);
  });
}

TEST(LeagueFiles, OnlyWholeRefusedMoveLinesAreTaken) {
  LeagueBoard beta("BETA", "99:1/2");
  std::filesystem::create_directories(beta.dir.file("LEAGUE"));
  // A whole line has four fields parted by tabs, with a game number from 1 to 999. The last line
  // has no line end and is still taken.
  beta.dir.write("LEAGUE/REFUSED.TXT",
                 "ALFA\t7\tBOB\talready moved today\n"  // whole
                 "ALFA\t7\tBOB\n"                        // no reason
                 "ALFA\t0\tBOB\tno game 0\n"             // no such number
                 "ALFA\t1000\tBOB\ttoo high\n"
                 "ALFA\tseven\tBOB\tno number\n"
                 "\n"
                 "GAMA\t12\tCAROL\tthe word is not in the list\tand a tab");
  in_board(beta, [] {
    const auto moves = refused_moves();
    // Bad lines are skipped one by one without spoiling their neighbours, unlike a peer's state,
    // where one bad line refuses the file. The moves come in file order.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].home, "ALFA");
    EXPECT_EQ(moves[0].number, 7);
    EXPECT_EQ(moves[0].player, "BOB");
    EXPECT_EQ(moves[0].why, "already moved today");
    EXPECT_EQ(moves[1].player, "CAROL");
    // Only the first three tabs part fields; all that follows is the reason, further tabs
    // included.
    EXPECT_EQ(moves[1].why, "the word is not in the list\tand a tab");
  });
}

// A digest line that is not whole is passed over: its game's state is then
// only sent again.
TEST(LeagueFiles, OnlyWholeSentDigestLinesAreTaken) {
  LeagueBoard alfa("ALFA", "99:1/1");
  std::filesystem::create_directories(alfa.dir.file("LEAGUE/SENT"));
  alfa.dir.write("LEAGUE/SENT/BETA.TXT",
                 "0 c3nsus\n"      // the list of games
                 "7 3f9a\n"        // whole
                 "8\n"             // no digest
                 "9 \n"            // an empty one
                 "10 ab cd\n"      // a blank in it
                 "1000 99aa\n"     // no such game
                 "x 99aa\n"
                 "\n"
                 "12 " + std::string(129, 'f') + "\n"
                 "13 77");          // the last line, without its end
  in_board(alfa, [] {
    // Number 0 is taken here, for the list of games, though it is refused as a game number in
    // REFUSED.TXT. 1000 is still out of range, and a digest of 129 characters is too long.
    const std::map<int, std::string> expected = {{0, "c3nsus"}, {7, "3f9a"}, {13, "77"}};
    EXPECT_EQ(sent_digests("BETA"), expected);
    EXPECT_EQ(sent_digest(7, "BETA"), "3f9a");
    // Game 8 has a line without a digest, and the answer is the same empty string as for a game
    // with no line. An unknown peer likewise gives an empty map and no error.
    EXPECT_EQ(sent_digest(8, "BETA"), "");
    EXPECT_TRUE(sent_digests("GAMA").empty());
    // One digest set, the others kept.
    ASSERT_TRUE(set_sent_digest(8, "BETA", "-"));
    // Three digests were readable and game 8 is new, which makes 4.
    EXPECT_EQ(sent_digests("BETA").size(), 4u);
    EXPECT_EQ(sent_digest(8, "BETA"), "-");
    // Game 13 stood on a last line without a line end; the rewrite must not run it together with
    // the new entry.
    EXPECT_EQ(sent_digest(13, "BETA"), "77");
  });
}

}  // namespace

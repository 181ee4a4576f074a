// The hall of fame: the line format written by hand, lines that are not
// entries, the winners as the results screen names them, and the file
// appended by one write per game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "rules/fame.h"
#include "store/hall_of_fame.h"
#include "support/door_test.h"

namespace {

// Builds a completed game directly from literals: slot k takes player k's name, net total and
// rack, so `racks` needs an entry for each player and `players` cannot be empty, since its first
// name also creates the record.
GameRecord finished(const std::vector<std::pair<const char*, int>>& players, const std::vector<const char*>& racks) {
  GameRecord g = new_game_record(players[0].first, 'y', 2, 4, 1, 46000);
  g.status = 'c';
  for (std::size_t k = 0; k < players.size(); ++k) {
    set_text(g.slots[k].name, players[k].first);
    g.slots[k].total_score = static_cast<std::int16_t>(players[k].second);
    set_text(g.slots[k].rack, racks[k]);
  }
  return g;
}

// Leaves day_of_year at its default; the entries made here are checked only for the calendar date,
// 2026-03-02 with month and day padded to two digits.
LocalTime day(int year, int month, int d) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = d;
  return t;
}

// The player count (2) stands before the name and score pairs, so a reader knows where the pairs
// end and the winners begin.
TEST(SysopFame, LineIsTabSeparatedWithScoresAndWinners) {
  FameEntry e{"2026-03-10", 4, "American English", {{"alice", 250}, {"bob", 210}}, {"alice"}};
  EXPECT_EQ(fame_line(e), "2026-03-10\t4\tAmerican English\t2\talice\t250\tbob\t210\talice\n");
}

// A tab or line end left inside a name would add a field or split the entry. Each such character
// becomes one blank, so "\r\n" leaves two.
TEST(SysopFame, TabsAndLineEndsInNamesBecomeBlanks) {
  FameEntry e{"2026-03-10", 4, "Odd\tlist\r\n", {{"al\tice", 1}, {"bob", 2}}, {"bob"}};
  EXPECT_EQ(fame_line(e), "2026-03-10\t4\tOdd list  \t2\tal ice\t1\tbob\t2\tbob\n");
}

// With a count of 3, the six fields after it are pairs and the remaining two, ben and cy, are
// winners. Scores may be negative.
TEST(SysopFame, ParsesAHandWrittenLine) {
  auto e = parse_fame_line("2026-01-31\t12\tBritish\t3\tann\t-4\tben\t300\tcy\t300\tben\tcy");
  // Stops the test here on a failed parse, before `e` is dereferenced.
  ASSERT_TRUE(e);
  EXPECT_EQ(e->date, "2026-01-31");
  EXPECT_EQ(e->game, 12);
  EXPECT_EQ(e->dictionary, "British");
  ASSERT_EQ(e->players.size(), 3u);
  EXPECT_EQ(e->players[0].name, "ann");
  EXPECT_EQ(e->players[0].score, -4);
  EXPECT_EQ(e->players[2].score, 300);
  EXPECT_EQ(e->winners, (std::vector<std::string>{"ben", "cy"}));
}

// Lacking winners is not what fails these lines: an entry without them is accepted, as
// NamesTheLinesThatAreNotEntries shows.
TEST(SysopFame, RefusesWhatIsNotAnEntry) {
  const char* bad[] = {
      "",
      "2026-01-31",
      "2026-1-31\t1\tD\t1\tann\t5",         // date shape
      "2026-01-31\t0\tD\t1\tann\t5",        // no game 0
      "2026-01-31\tx\tD\t1\tann\t5",        // game not a number
      "2026-01-31\t1\tD\t5\ta\t1\tb\t2\tc\t3\td\t4\te\t5",  // five players
      "2026-01-31\t1\tD\t2\tann\t5",        // a player missing
      "2026-01-31\t1\tD\t1\tann\tlots",     // score not a number
      "2026-01-31\t1\tD\t1\t\t5",           // empty name
      "2026-01-31\t1\tD\t1\tann\t5\tzed",   // a winner who did not play
  };
  for (const char* line : bad) EXPECT_FALSE(parse_fame_line(line)) << line;
}

TEST(SysopFame, EntryRecordsGrandScoresAndTheNamedWinners) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> players;
    // Seven positions, '0' for an empty one; a rack of all '0' marks the player who played out.
    std::vector<const char*> racks;
    // Scores after the end adjustment. With three players nobody has played out, so each only
    // loses the A: 250 - 1 = 249 and 260 - 1 = 259.
    std::vector<int> grand;
    std::vector<std::string> winners;
  } cases[] = {
      // Q and A (11) come off bob and go to alice, who played out.
      {"bonus and deduction", {{"alice", 240}, {"bob", 250}}, {"0000000", "QA00000"}, {251, 239}, {"alice"}},
      // Grand 250 and 250: the net score decides for bob.
      {"grand tie, net leader", {{"alice", 240}, {"bob", 260}}, {"0000000", "Q000000"}, {250, 250}, {"bob"}},
      // Both 235 and both 240 net: both share it.
      {"tie on both", {{"alice", 240}, {"bob", 240}}, {"D000000", "D000000"}, {238, 238}, {"alice", "bob"}},
      {"three players", {{"a", 250}, {"b", 250}, {"c", 260}}, {"A000000", "A000000", "A000000"}, {249, 249, 259},
       {"c"}},
  };
  for (const Case& c : cases) {
    GameRecord g = finished(c.players, c.racks);
    FameEntry e = fame_entry(g, 7, "Test Words", day(2026, 3, 2));
    EXPECT_EQ(e.date, "2026-03-02") << c.what;
    EXPECT_EQ(e.game, 7) << c.what;
    EXPECT_EQ(e.dictionary, "Test Words") << c.what;
    // A differing size ends the whole test, since the loop below indexes `e.players` by the
    // expected count.
    ASSERT_EQ(e.players.size(), c.grand.size()) << c.what;
    for (std::size_t i = 0; i < c.grand.size(); ++i) {
      EXPECT_EQ(e.players[i].name, c.players[i].first) << c.what;
      EXPECT_EQ(e.players[i].score, c.grand[i]) << c.what;
    }
    EXPECT_EQ(e.winners, c.winners) << c.what;
  }
}

// TEST_F takes its suite name from the fixture class, so this empty subclass gives the file tests
// their own.
class SysopFameFile : public DoorTest {};

// The bytes are compared as stored: fame_line() ends in "\n", while the file holds "\r\n".
TEST_F(SysopFameFile, AppendsOneCrLfLinePerGameAndReadsThemBack) {
  FameEntry first{"2026-03-01", 1, "D", {{"alice", 10}, {"bob", 20}}, {"bob"}};
  FameEntry second{"2026-03-02", 2, "D", {{"carol", 30}, {"dan", 5}}, {"carol"}};
  ASSERT_TRUE(append_fame(first));
  ASSERT_TRUE(append_fame(second));
  EXPECT_EQ(read_file("VORMFAME.TXT"),
            "2026-03-01\t1\tD\t2\talice\t10\tbob\t20\tbob\r\n2026-03-02\t2\tD\t2\tcarol\t30\tdan\t5\tcarol\r\n");
  FameFile fame = read_fame();
  ASSERT_EQ(fame.entries.size(), 2u);
  EXPECT_EQ(fame.entries[1].players[0].name, "carol");
  EXPECT_TRUE(fame.bad_lines.empty());
}

TEST_F(SysopFameFile, NamesTheLinesThatAreNotEntries) {
  write_file("VORMFAME.TXT", "2026-03-01\t1\tD\t1\tann\t5\tann\r\nhand-edited note\r\n\r\n2026-03-02\t2\tD\t1\tbo\t6\r\n");
  FameFile fame = read_fame();
  EXPECT_EQ(fame.entries.size(), 2u);
  EXPECT_EQ(fame.bad_lines, (std::vector<int>{2, 3}));
}

TEST_F(SysopFameFile, MissingFileIsAnEmptyHallOfFame) {
  FameFile fame = read_fame();
  EXPECT_TRUE(fame.entries.empty());
  EXPECT_TRUE(fame.bad_lines.empty());
  // An empty `problem` means a missing file is not reported as a failure to read.
  EXPECT_TRUE(fame.problem.empty());
}

}  // namespace

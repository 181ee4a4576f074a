// The soak's checker finds what it is there to find: a small soak result
// that holds every invariant, and the same result with one fault planted at
// a time, each of which the checker must name.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "soak/soak_checker.h"
#include "startup/startup.h"
#include "store/hall_of_fame.h"
#include "store/history_entries.h"
#include "store/record.h"
#include "store/sysop_log.h"
#include "support/door_dir.h"

namespace {

const char kAlice[] = "CALLER 1A";
const char kBob[] = "CALLER 1B";
const char kRita[] = "Rita Robot";
const char kOtto[] = "Otto Robot";
const char kDictionary[] = "American English";

LocalTime at(int day, int hour) {
  LocalTime t;
  t.year = 2026;
  t.month = 3;
  t.day = day;
  t.day_of_year = 31 + 28 + day - 1;
  t.hour = hour;
  return t;
}
std::uint16_t day(int d) { return day_number(2026, at(d, 0).day_of_year); }

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void lay(GameRecord& g, const char* word, int column, int row, bool down) {
  for (int k = 0; word[k] != '\0'; ++k) {
    const int cell = (row + (down ? k : 0)) * 15 + column + (down ? 0 : k);
    if (!holds_letter(g.board[cell])) --g.bag[word[k] - 'A'];
    g.board[cell] = word[k];
  }
}

// Game 1, in progress: CALLER 1A played CAT across from H8 on 3 March and
// Rita Robot TO down through its T the same day. Game 2, CALLER 1B against
// Otto Robot, ended on 4 March without a play.
struct SmallSoak {
  GameRecord one{}, two{};
  std::string one_history, two_history, log, fame, journal;

  SmallSoak() {
    one = new_game_record(kAlice, 'y', 2, 2, 1, day(2));
    set_text(one.slots[1].name, kRita);
    one.status = 'i';
    lay(one, "CAT", 7, 7, false);
    lay(one, "TO", 9, 7, true);
    set_text(one.slots[0].last_word, "CAT");
    one.slots[0].last_points = one.slots[0].total_score = 10;
    one.slots[0].played_day = day(3);
    set_text(one.slots[1].last_word, "TO");
    one.slots[1].last_points = one.slots[1].total_score = 4;
    one.slots[1].played_day = day(3);
    one_history = std::string(kAlice) + " Created Game 1 On 3/2/2026\nDictionary to Use : \n" + kDictionary + "\n" +
                  play_history_entry(kAlice, "CAT", at(3, 0), 10, 10) +
                  play_history_entry(kRita, "TO", at(3, 0), 4, 4);

    two = new_game_record(kBob, 'y', 2, 2, 1, day(2));
    set_text(two.slots[1].name, kOtto);
    two.status = 'c';
    two_history = std::string(kBob) + " Created Game 2 On 3/2/2026\nDictionary to Use : \n" + kDictionary + "\n";

    log = sysop_log_line(at(2, 9), "node 1", kAlice, "created game 1 (American English)") +
          sysop_log_line(at(2, 9), "node 2", kBob, "created game 2 (American English)") +
          sysop_log_line(at(3, 10), "node 1", kAlice, "played CAT in game 1 for 10 points") +
          sysop_log_line(at(3, 11), "robot", kRita, "played TO in game 1 for 4 points") +
          sysop_log_line(at(4, 9), "node 2", kBob, "game 2 completed: CALLER 1B and Otto Robot tied");
    fame = fame_line(FameEntry{"2026-03-04", 2, kDictionary, {{kBob, 0}, {kOtto, 0}}, {kBob, kOtto}});
    journal = "play\t2026-03-03\tCALLER 1A\t1\tCAT\t7\t7\tA\t10\n"
              "visit\t2026-03-03\tCALLER 1A\tquit\n"
              "visit\t2026-03-04\tCALLER 1B\tquit\n";
  }

  SoakCheck check() const {
    DoorDir dir(false);
    auto bytes = [](const GameRecord& g) {
      const RecordBytes b = encode_record(g);
      return std::string(b.begin(), b.end());
    };
    dir.write("GAME001.DAT", bytes(one));
    dir.write("GAME001.HIS", crlf(one_history));
    dir.write("GAME002.DAT", bytes(two));
    dir.write("GAME002.HIS", crlf(two_history));
    dir.write(kSysopLogName, crlf(log));
    dir.write(kFameFile, crlf(fame));
    return check_soak(dir.path(), journal, {kRita, kOtto});
  }
};

void erase(std::string& text, const std::string& piece) {
  const std::size_t at = text.find(piece);
  ASSERT_NE(at, std::string::npos) << piece;
  text.erase(at, piece.size());
}

TEST(SoakChecker, ASoundResultHoldsEveryInvariant) {
  const SoakCheck result = SmallSoak().check();
  for (const std::string& f : result.findings) ADD_FAILURE() << f;
  EXPECT_EQ(result.figures.at("plays confirmed"), 1);
  EXPECT_EQ(result.figures.at("plays found on the board"), 1);
  EXPECT_EQ(result.figures.at("robot moves"), 1);
  EXPECT_EQ(result.figures.at("completed games"), 1);
}

struct Plant {
  const char* fault;
  std::function<void(SmallSoak&)> plant;
  const char* finding;  // what the checker must say
};

TEST(SoakChecker, NamesEveryPlantedFault) {
  const Plant plants[] = {
      {"a confirmed play that was never stored",
       [](SmallSoak& s) { s.journal += "play\t2026-03-04\tCALLER 1A\t1\tDOG\t3\t3\tA\t5\n"; },
       "lost play: CALLER 1A's DOG in game 1 on 2026-03-04 (confirmed to the caller) is not in VORMELIN.LOG"},
      {"a confirmed play logged but lost from the game",
       [](SmallSoak& s) {
         s.one = SmallSoak().one;
         for (int cell : {112, 113}) {
           ++s.one.bag[s.one.board[cell] - 'A'];
           s.one.board[cell] = kNewBoard[cell];
         }
         erase(s.one_history, play_history_entry(kAlice, "CAT", at(3, 0), 10, 10));
       },
       "lost play: CALLER 1A's CAT in game 1 on 2026-03-03 (confirmed to the caller) is not on the board of "
       "GAME001.DAT"},
      {"a confirmed play missing from the history",
       [](SmallSoak& s) { erase(s.one_history, play_history_entry(kAlice, "CAT", at(3, 0), 10, 10)); },
       "(confirmed to the caller) is not in GAME001.HIS"},
      {"a double robot move (the log)",
       [](SmallSoak& s) { s.log += sysop_log_line(at(3, 15), "robot", kRita, "exchanged 3 tiles in game 1"); },
       "double robot move: Rita Robot moved twice in game 1 on 2026-03-03 (VORMELIN.LOG)"},
      {"a double robot move (the history)",
       [](SmallSoak& s) { s.one_history += exchange_history_entry(kRita, at(3, 0)); },
       "double robot move: Rita Robot moved twice in game 1 on 3/3/2026 (GAME001.HIS)"},
      {"a logged move lost from the history",
       [](SmallSoak& s) { s.log += sysop_log_line(at(4, 8), "node 1", kAlice, "exchanged 2 tiles in game 1"); },
       "logged but not in GAME001.HIS: CALLER 1A exchanged 2 tiles in game 1 on 2026-03-04"},
      {"a tile lost from the bag", [](SmallSoak& s) { --s.one.bag[4]; }, "GAME001.DAT holds 97 tiles, not 98"},
      {"a total that is not the history's", [](SmallSoak& s) { s.one.slots[0].total_score = 12; },
       "scores: GAME001.DAT gives CALLER 1A a total of 12, the history GAME001.HIS 10"},
      {"a history total that skips a play",
       [](SmallSoak& s) { s.one_history += play_history_entry(kAlice, "AT", at(4, 0), 2, 14); },
       "says Total Score = 14, but the plays before it add up to 10 and it scored 2"},
      {"a completed game without its hall-of-fame line", [](SmallSoak& s) { s.fame.clear(); },
       "GAME002.DAT is completed but has no line in VORMFAME.TXT"},
      {"a game recorded twice in the hall of fame", [](SmallSoak& s) { s.fame += s.fame; },
       "hall of fame: game 2, completed on 2026-03-04, has 2 lines in VORMFAME.TXT"},
      {"a damaged game file", [](SmallSoak& s) { s.one.status = 'x'; }, "GAME001.DAT does not decode"},
      {"a fault a caller saw",
       [](SmallSoak& s) { s.journal += "fault\t2026-03-04\tCALLER 1B\tthe door ended by signal 7\tnode 2\n"; },
       "fault seen by CALLER 1B on 2026-03-04: the door ended by signal 7"},
  };
  for (const Plant& p : plants) {
    SmallSoak s;
    p.plant(s);
    const SoakCheck result = s.check();
    bool named = false;
    for (const std::string& f : result.findings) named |= f.find(p.finding) != std::string::npos;
    EXPECT_TRUE(named) << p.fault << ": the checker did not say \"" << p.finding << "\"";
    std::cout << "planted " << p.fault << ":\n";
    for (const std::string& f : result.findings) std::cout << "  " << f << "\n";
  }
}

// A kill -9 between a move's game write and its history line leaves the
// move without the line: allowed on a day with a kill, a fault on any other.
TEST(SoakChecker, AMoveWithoutItsHistoryLineNeedsAKillThatDay) {
  SmallSoak s;
  erase(s.one_history, play_history_entry(kRita, "TO", at(3, 0), 4, 4));
  erase(s.log, sysop_log_line(at(3, 11), "robot", kRita, "played TO in game 1 for 4 points"));
  const SoakCheck without_kill = s.check();
  ASSERT_EQ(without_kill.findings.size(), 1u);
  EXPECT_EQ(without_kill.findings[0], "scores: GAME001.DAT gives Rita Robot a total of 4, the history GAME001.HIS 0");

  s.journal += "visit\t2026-03-03\tCALLER 1B\tkill\n";
  const SoakCheck with_kill = s.check();
  EXPECT_TRUE(with_kill.findings.empty()) << with_kill.findings[0];
  EXPECT_EQ(with_kill.figures.at("moves stored without their history line (a kill between the two writes)"), 1);
}

TEST(SoakChecker, ACallersMoveWithoutItsHistoryLineNeedsAKillOfThatCallersVisit) {
  SmallSoak s;
  erase(s.one_history, play_history_entry(kRita, "TO", at(3, 0), 4, 4));
  erase(s.log, sysop_log_line(at(3, 11), "robot", kRita, "played TO in game 1 for 4 points"));
  erase(s.one_history, play_history_entry(kAlice, "CAT", at(3, 0), 10, 10));
  erase(s.log, sysop_log_line(at(3, 10), "node 1", kAlice, "played CAT in game 1 for 10 points"));
  s.journal = "visit\t2026-03-03\tCALLER 1B\tkill\t4711\n";
  const SoakCheck other_visit = s.check();
  ASSERT_EQ(other_visit.findings.size(), 1u) << "a kill of another caller's visit cannot explain CAT";
  EXPECT_EQ(other_visit.findings[0], "scores: GAME001.DAT gives CALLER 1A a total of 10, the history GAME001.HIS 0");

  s.journal += "visit\t2026-03-03\tCALLER 1A\tkill\t4712\n";
  EXPECT_TRUE(s.check().findings.empty());
}

// The slot keeps its last play's word and points through later exchanges,
// which move its played day on: the kill that cut the play's history line
// off may be days before the slot's last move.
TEST(SoakChecker, APlayCutOffByAKillMayBeFollowedByExchangesOnLaterDays) {
  SmallSoak s;
  erase(s.one_history, play_history_entry(kAlice, "CAT", at(3, 0), 10, 10));
  erase(s.log, sysop_log_line(at(3, 10), "node 1", kAlice, "played CAT in game 1 for 10 points"));
  s.one_history += exchange_history_entry(kAlice, at(5, 0));
  s.log += sysop_log_line(at(5, 10), "node 1", kAlice, "exchanged 2 tiles in game 1");
  s.one.slots[0].played_day = day(5);
  s.journal = "visit\t2026-03-03\tCALLER 1A\tkill\t4711\n"
              "exchange\t2026-03-05\tCALLER 1A\t1\t2\n"
              "visit\t2026-03-05\tCALLER 1A\tquit\n"
              "visit\t2026-03-04\tCALLER 1B\tquit\n";
  const SoakCheck result = s.check();
  for (const std::string& f : result.findings) ADD_FAILURE() << f;
  EXPECT_EQ(result.figures.at("moves stored without their history line (a kill between the two writes)"), 1);
}

// A visit killed between creating a game and logging it leaves no "created
// game N" line: the moves logged for an earlier game of that number are told
// from the new game's by the day its history was started.
TEST(SoakChecker, AGameCreatedWithoutItsLogLineIsDatedByItsHistory) {
  SmallSoak s;
  s.one = new_game_record(kBob, 'n', 2, 4, 1, day(5));
  s.one_history = std::string(kBob) + " Created Game 1 On 3/5/2026\nDictionary to Use : \n" + kDictionary + "\n";
  s.journal += "visit\t2026-03-05\tCALLER 1B\tkill\t4711\n";
  const SoakCheck result = s.check();
  for (const std::string& f : result.findings) ADD_FAILURE() << f;
  EXPECT_EQ(result.figures.at("plays in games deleted since"), 1);

  // A move of the new game itself is still looked for in its history.
  s.log += sysop_log_line(at(5, 12), "node 2", kBob, "exchanged 2 tiles in game 1");
  bool named = false;
  for (const std::string& f : s.check().findings) named |= f.find("logged but not in GAME001.HIS: CALLER 1B") == 0;
  EXPECT_TRUE(named);
}

// A game completed by a visit that was then killed may lack its
// hall-of-fame line (and the log's line after it): allowed on a day with a
// kill, a fault on any other.
TEST(SoakChecker, ACompletedGameWithoutItsHallOfFameLineNeedsAKillThatDay) {
  SmallSoak s;
  s.two.last_activity = day(4);
  s.fame.clear();
  ASSERT_FALSE(s.check().findings.empty());

  s.journal += "visit\t2026-03-04\tCALLER 1B\tkill\t4711\n";
  const SoakCheck result = s.check();
  for (const std::string& f : result.findings) ADD_FAILURE() << f;
  EXPECT_EQ(result.figures.at("completed games without their hall-of-fame line (a kill between the two writes)"), 2);
}

TEST(SoakChecker, TellsJsonFromText) {
  std::string why;
  EXPECT_TRUE(valid_json(R"({"today": {"day_number": 46063}, "games": []})", &why));
  EXPECT_FALSE(valid_json(R"({"games": [)", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(valid_json("", &why));
}

}  // namespace

// The robots' pass over the door directory: joining waiting games, the one
// move a day in games in progress, stored through the store as a caller's
// moves are.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/dispatch.h"
#include "platform/files.h"
#include "robot/endgame_search.h"
#include "robot/leaves.h"
#include "robot/match.h"
#include "robot/robot_pass.h"
#include "rules/bag.h"
#include "store/game_store.h"
#include "support/door_test.h"
#include "support/records.h"

namespace {

constexpr std::uint16_t kToday = 34670;  // 26 December 1994, the fixture's clock

class RobotPassTest : public DoorTest {
 protected:
  RobotPassTest() {
    copy_data_file("english.dic", "WORDS.DIC");
    v.today = kToday;
    v.config.search_mode = 'Y';
    v.config.dictionary_count = 1;
    set_text(v.config.dictionaries[0].file_name, "WORDS.DIC");
    set_text(v.config.dictionaries[0].description, "English Words");
    robots.enabled = true;
    set_text(robots.names[0], "Rita Robot");
    set_text(robots.names[1], "Otto Robot");
    robots.name_count = 2;
    robots.strength = RobotStrength::strong;
    robots.join_after_days = 1;
  }

  // One pass; `stop`, when given, is asked before each game.
  RobotPassReport pass(std::function<bool()> stop = {}) {
    RobotPassContext c{robots, v.config, v.today, clock.local(clock.now()), clock, random,
                       [&](const RobotPassEvent& e) { log.push_back(e.robot + ": " + e.event); }, {},
                       std::move(stop)};
    return run_robot_pass(c);
  }
  void put(int number, const GameRecord& g, const std::string& history = "history\r\n") {
    write_file(game_file_name(number), record_bytes(g));
    write_file(history_file_name(number), history);
  }
  GameRecord stored(int number) {
    GameRecord g{};
    EXPECT_TRUE(decode_record(read_file(game_file_name(number)), g));
    return g;
  }
  // A waiting game of ALICE's, last active `days_ago`.
  static GameRecord waiting(char vote, int days_ago, int min = 2, int max = 4) {
    GameRecord g = new_game_record("ALICE", vote, static_cast<std::int16_t>(min), static_cast<std::int16_t>(max), 1,
                                   kToday);
    g.last_activity = static_cast<std::uint16_t>(kToday - days_ago);
    return g;
  }
  // A game in progress: ALICE in slot 1, the robot in slot 2, full bag
  // less their racks (the robot's drawn at its turn).
  static GameRecord running() {
    GameRecord g = new_game_record("ALICE", 'y', 2, 2, 1, kToday - 2);
    set_text(g.slots[1].name, "Rita Robot");
    g.slots[1].vote = 'y';
    g.status = 'i';
    return g;
  }

  RobotSettings robots;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(RobotPassTest, NothingHappensWhileRobotsAreOff) {
  robots.enabled = false;
  put(1, waiting('y', 5));
  put(2, running());
  const std::string one = read_file("GAME001.DAT"), two = read_file("GAME002.DAT");
  pass();
  EXPECT_EQ(read_file("GAME001.DAT"), one);
  EXPECT_EQ(read_file("GAME002.DAT"), two);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(file_exists("WORDS.DIC.GRAPH"));  // not even the word graph is made
}

TEST_F(RobotPassTest, AWaitingGameGetsOneRobotADayWhoVotesToStart) {
  const struct {
    const char* what;
    GameRecord game;
    int join_after_days;
    const char* robot;  // the name in slot 2 afterwards, "" for no join
    char status;
  } cases[] = {
      {"waited a day; the creator votes to start: a 2-player game starts", waiting('y', 1), 1, "Rita Robot", 'i'},
      {"the creator votes to wait", waiting('n', 1), 1, "Rita Robot", 'w'},
      {"not waited long enough", waiting('y', 1), 2, "_NONE", 'w'},
      {"a three-player minimum", waiting('y', 3, 3, 4), 1, "Rita Robot", 'w'},
      {"joins at once when asked to", waiting('y', 0), 0, "Rita Robot", 'i'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    robots.join_after_days = c.join_after_days;
    put(1, c.game);
    pass();
    const GameRecord g = stored(1);
    EXPECT_EQ(text_of(g.slots[1].name), c.robot);
    EXPECT_EQ(g.status, c.status);
    if (std::string(c.robot) != "_NONE") {
      EXPECT_EQ(g.slots[1].vote, 'y');
      EXPECT_EQ(g.last_activity, kToday);
    }
    // A join writes no history; a game it starts gets the robot's first
    // move at once, the robot's day being unused.
    const std::string history = read_file("GAME001.HIS");
    if (c.status == 'w') {
      EXPECT_EQ(history, "history\r\n");
    } else {
      EXPECT_EQ(history.rfind("history\r\n\r\n\r\nRita Robot Played ", 0), 0u) << history;
    }
  }
}

TEST_F(RobotPassTest, ASecondRobotWaitsForALaterDayAndTakesTheNextName) {
  robots.join_after_days = 0;
  GameRecord g = waiting('n', 0, 4, 4);
  put(1, g);
  pass();
  pass();  // the same day: no second robot
  GameRecord after = stored(1);
  EXPECT_EQ(text_of(after.slots[1].name), "Rita Robot");
  EXPECT_EQ(text_of(after.slots[2].name), "_NONE");
  v.today = kToday + 1;
  pass();
  after = stored(1);
  EXPECT_EQ(text_of(after.slots[2].name), "Otto Robot");
  EXPECT_EQ(text_of(after.slots[3].name), "_NONE");  // callers can still join slot 4
}

TEST_F(RobotPassTest, ARobotPlaysOnceADayAsACallersIdenticalPlayIsStored) {
  copy_data_file("robot_leaves.txt");
  for (RobotStrength strength : {RobotStrength::strong, RobotStrength::expert}) {
    SCOPED_TRACE(strength == RobotStrength::strong ? "strong" : "expert");
    robots.strength = strength;
    const GameRecord before = running();
    put(1, before);
    const RobotPassReport first = pass();
    EXPECT_EQ(first.played, 1);
    const std::string robot_record = read_file("GAME001.DAT");
    const std::string robot_history = read_file("GAME001.HIS");
    const GameRecord played = stored(1);
    EXPECT_EQ(played.slots[1].played_day, kToday);
    EXPECT_EQ(played.last_activity, kToday);
    ASSERT_GT(played.slots[1].total_score, 0);
    EXPECT_EQ(pass().played, 0) << "a second pass on the same day moves again";
    EXPECT_EQ(read_file("GAME001.DAT"), robot_record);

    // The same play typed by a caller of that name, from the same record and
    // the same draw (the clock seeds it), stores the same bytes.
    put(1, before);
    ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
    set_text(v.caller.name, "Rita Robot");
    const std::string word = text_of(played.slots[1].last_word).data();
    int first_cell = -1;
    bool across = false;
    for (int c = 0; c < kBoardCells && first_cell < 0; ++c) {
      if (played.board[c] != before.board[c]) first_cell = c;
    }
    ASSERT_GE(first_cell, 0);
    // The play starts at or before the first new tile; find its square.
    int start = -1;
    for (int c = 0; c < kBoardCells; ++c) {
      const int col = c % 15, row = c / 15;
      for (char d : {'A', 'D'}) {
        bool fits = true;
        for (std::size_t i = 0; i < word.size() && fits; ++i) {
          const int cc = d == 'A' ? col + static_cast<int>(i) : col;
          const int rr = d == 'A' ? row : row + static_cast<int>(i);
          fits = cc < 15 && rr < 15 && played.board[rr * 15 + cc] == word[i];
        }
        if (fits && start < 0) {
          // The play covers the first new tile.
          for (std::size_t i = 0; i < word.size(); ++i) {
            const int cell = d == 'A' ? c + static_cast<int>(i) : c + 15 * static_cast<int>(i);
            if (cell == first_cell) {
              start = c;
              across = d == 'A';
            }
          }
        }
      }
    }
    ASSERT_GE(start, 0);
    const int row = start / 15 + 1;
    std::string keys_typed = "p" + word + "\ry" + std::string(1, static_cast<char>('A' + start % 15)) +
                             (row == 1 ? "1\r" : std::to_string(row)) + (across ? "a" : "d") + "Yq";
    keys(keys_typed);
    dispatch_game(v);
    // The same bytes but the robot's seat mark: the pass marked the robot's
    // seat of this game (from before the marks) as it stored its move.
    GameRecord robot_game{};
    ASSERT_TRUE(decode_record(robot_record, robot_game));
    EXPECT_TRUE(marked_robot_seat(robot_game, 2));
    EXPECT_FALSE(marked_robot_seat(robot_game, 1));
    mark_robot_seat(robot_game, 2, false);
    robot_game.reserved = 0;
    EXPECT_EQ(read_file("GAME001.DAT"), record_bytes(robot_game));
    EXPECT_EQ(read_file("GAME001.HIS"), robot_history);
  }
}

TEST_F(RobotPassTest, AnExpertCountsAPlayerWhoHasNotMovedForMoreThanThreeDaysAsOutAndEndsTheGame) {
  // An endgame of two (a game of strong robots on a small list, the first
  // move with the bag empty where it matters) in which the expert in slot 2
  // plays on while ALICE is in the game, and answers no, ending the game,
  // once her latest move lies more than three days back.
  copy_data_file("../tests/data/robot_words.txt", "WORDS.DIC");
  copy_data_file("robot_leaves.txt");
  robots.strength = RobotStrength::expert;
  const WordGraph graph = build_word_graph(read_file("WORDS.DIC"));
  const std::optional<LeaveTable> leaves = load_leave_table(data_path("robot_leaves.txt"), nullptr);
  ASSERT_TRUE(leaves);
  std::optional<GameRecord> found;
  for (std::uint32_t seed = 1; seed <= 20 && !found; ++seed) {
    const Decide take = [&](const GameRecord& game, int slot, std::uint16_t today, Strength s, Random& r) {
      if (!found && slot == 2 && tiles_in_bag(game) == 0) {
        EndgameState state;
        std::memcpy(state.board, game.board, 226);
        std::memcpy(state.racks[0], game.slots[1].rack, 8);
        std::memcpy(state.racks[1], game.slots[0].rack, 8);
        state.out[0] = game.slots[1].can_play == 'N';
        state.out[1] = game.slots[0].can_play == 'N';
        const bool plays_on = !search_endgame(graph, state, &*leaves).stop;
        state.absent[1] = true;
        if (plays_on && search_endgame(graph, state, &*leaves).stop) found = game;
      }
      return decide_turn(game, slot, today, s, graph, [&](std::string_view w) { return graph.contains(w); }, r);
    };
    play_robot_game(graph, {Strength::strong, Strength::strong}, seed, nullptr, nullptr, nullptr, take);
  }
  ASSERT_TRUE(found);
  for (const int days : {3, 4}) {
    SCOPED_TRACE(std::to_string(days) + " days");
    GameRecord g = *found;
    set_text(g.slots[0].name, "ALICE");
    set_text(g.slots[1].name, "Rita Robot");
    g.slots[0].played_day = static_cast<std::uint16_t>(kToday - days);
    g.slots[1].played_day = static_cast<std::uint16_t>(kToday - 1);
    g.last_activity = static_cast<std::uint16_t>(kToday - 1);
    put(1, g);
    log.clear();
    const RobotPassReport report = pass();
    const GameRecord after = stored(1);
    if (days == 3) {
      EXPECT_EQ(report.played, 1);
      EXPECT_EQ(after.status, 'i');
      EXPECT_EQ(after.slots[1].played_day, kToday);
    } else {
      EXPECT_EQ(report.played, 0);
      EXPECT_EQ(report.cannot_play, 1);
      EXPECT_EQ(report.completed, 1);
      EXPECT_EQ(after.status, 'c');
      EXPECT_EQ(after.slots[1].can_play, 'N');
      EXPECT_EQ(std::memcmp(after.board, g.board, kBoardCells), 0);
    }
  }
}

// Two nodes at midnight: a visit that began on the old day runs its pass
// after a node on the new day has moved the robot. Moving again, dated the
// old day, would let the robot move a second time on the new day.
TEST_F(RobotPassTest, ARobotWhoseLatestMoveIsDatedAheadWaitsForThatDay) {
  GameRecord g = running();
  g.slots[1].played_day = kToday + 1;
  put(1, g);
  const std::string before = read_file("GAME001.DAT");
  const RobotPassReport on_the_old_day = pass();
  EXPECT_EQ(on_the_old_day.played + on_the_old_day.exchanged + on_the_old_day.cannot_play, 0);
  EXPECT_EQ(read_file("GAME001.DAT"), before);

  v.today = kToday + 2;
  EXPECT_EQ(pass().played, 1) << "the day after the move dated ahead";
  EXPECT_EQ(stored(1).slots[1].played_day, kToday + 2);
}

TEST_F(RobotPassTest, AnExpertWhoseLeaveTableCannotBeUsedPlaysAsStrongAndTheLogSaysWhy) {
  robots.strength = RobotStrength::strong;
  put(1, running());
  pass();
  const std::string strong_record = read_file("GAME001.DAT");
  const struct {
    const char* what;
    const char* table;  // the file's bytes; nullptr for no file
    const char* why;
  } cases[] = {
      {"no table", nullptr, "robot_leaves.txt is not there"},
      {"a damaged table", "VORMELIN LEAVES 1\ntiles 1 2 3\n", "robot_leaves.txt: the line \"tiles\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    if (c.table != nullptr) write_file("robot_leaves.txt", c.table);
    robots.strength = RobotStrength::expert;
    put(1, running());
    const RobotPassReport report = pass();
    EXPECT_EQ(report.played, 1);
    EXPECT_EQ(report.problems, 1);
    EXPECT_EQ(read_file("GAME001.DAT"), strong_record);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("Rita Robot: problem: the expert's leave table cannot be used: "), std::string::npos)
        << log[0];
    EXPECT_NE(log[0].find(c.why), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("; the robots play as strong"), std::string::npos) << log[0];
  }
}

TEST_F(RobotPassTest, WithNoPlayARobotExchangesOrSaysItCannotPlay) {
  // A word list in which nothing can be played from the robot's rack.
  write_file("WORDS.DIC", "QQ\r\n");
  GameRecord g = running();
  put(1, g);
  EXPECT_EQ(pass().exchanged, 1);
  GameRecord after = stored(1);
  EXPECT_EQ(after.slots[1].played_day, kToday);
  EXPECT_EQ(after.last_activity, kToday);
  EXPECT_EQ(read_file("GAME001.HIS"), "history\r\n\r\n\r\nRita Robot Exchanged Tiles On 12/26/1994  (Lost Turn)\r\n");
  int tiles = 0;
  for (std::int16_t n : after.bag) tiles += n;
  for (const PlayerSlot& s : after.slots) {
    for (int i = 0; i < 7; ++i) tiles += s.rack[i] != '0';
  }
  EXPECT_EQ(tiles, kBagTiles);

  // The bag empty: the truthful answer, no; with ALICE out too the game ends.
  g = running();
  std::fill(std::begin(g.bag), std::end(g.bag), std::int16_t{0});
  set_text(g.slots[1].rack, "XZZVJKW");
  g.slots[0].can_play = 'N';
  put(2, g);
  bool completed = false;
  RobotPassContext c{robots, v.config, v.today, clock.local(clock.now()), clock, random,
                     [&](const RobotPassEvent& e) { log.push_back(e.robot + ": " + e.event); },
                     [&](const GameRecord& done, int number) { completed = number == 2 && done.status == 'c'; }};
  RobotPassReport report = run_robot_pass(c);
  EXPECT_EQ(report.cannot_play, 1);
  EXPECT_EQ(report.completed, 1);
  EXPECT_TRUE(completed);
  after = stored(2);
  EXPECT_EQ(after.slots[1].can_play, 'N');
  EXPECT_EQ(after.status, 'c');
  EXPECT_EQ(after.slots[1].played_day, g.slots[1].played_day) << "answering no is no move";
  // The completed game is in the hall of fame, and the log says what the
  // robots did.
  EXPECT_EQ(read_file("VORMFAME.TXT").rfind("1994-12-26\t2\tEnglish Words\t2\tALICE\t", 0), 0u)
      << read_file("VORMFAME.TXT");
  const std::string sysop_log = read_file("VORMELIN.LOG");
  EXPECT_NE(sysop_log.find("\trobot\tRita Robot\texchanged "), std::string::npos) << sysop_log;
  EXPECT_NE(sysop_log.find("\trobot\tRita Robot\tgame 2 completed: "), std::string::npos) << sysop_log;
}

TEST_F(RobotPassTest, MediumAndWeakRobotsPlayTheListsCommonWordsWhenItHasThem) {
  // ZAX outscores CAT wherever it goes; only CAT is a common word.
  write_file("WORDS.DIC", "CAT\r\nZAX\r\n");
  write_file("WORDS.DIC.common", "CAT\r\n");
  struct Case {
    RobotStrength strength;
    const char* word;
  } cases[] = {{RobotStrength::medium, "CAT"}, {RobotStrength::weak, "CAT"}, {RobotStrength::strong, "ZAX"}};
  // The word the robot plays from this rack in one pass, which notes no
  // problem.
  auto word_played = [&](const char* rack) {
    GameRecord g = running();
    set_text(g.slots[1].rack, rack);
    put(1, g);
    log.clear();
    const RobotPassReport report = pass();
    EXPECT_EQ(report.played, 1);
    EXPECT_EQ(report.problems, 0) << (log.empty() ? "" : log.front());
    return std::string(text_of(stored(1).slots[1].last_word));
  };
  for (const Case& c : cases) {
    robots.strength = c.strength;
    EXPECT_EQ(word_played("ZAXCTQQ"), c.word) << static_cast<int>(c.strength);
  }
  EXPECT_TRUE(file_exists("WORDS.DIC.COMMON.GRAPH"));

  // Without the common words beside the list the robot plays from the whole
  // list, and that is no problem.
  std::filesystem::remove("WORDS.DIC.common");
  std::filesystem::remove("WORDS.DIC.COMMON.GRAPH");
  robots.strength = RobotStrength::medium;
  EXPECT_EQ(word_played("ZAXQQQQ"), "ZAX");
}

TEST_F(RobotPassTest, ARobotNameACallerPlaysUnderIsNotUsedAndMarkedSeatsKeepTheirRobot) {
  // The sysop has renamed the robot to a caller's name (in another case):
  // Rita Robot's marked seat is still a robot's, ALICE's seat stays hers.
  set_text(robots.names[0], "alice");
  robots.name_count = 1;
  GameRecord running_game = running();
  running_game.reserved = kSeatsMarked;
  mark_robot_seat(running_game, 2, true);
  put(1, running_game);
  GameRecord waiting_game = waiting('y', 5);
  waiting_game.reserved = kSeatsMarked;
  put(2, waiting_game);

  const std::vector<RobotNameClash> clashes = robot_name_clashes(robots);
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(clashes[0].name, "ALICE");
  EXPECT_EQ(clashes[0].game, 1);
  EXPECT_EQ(without_clashing_names(robots, clashes).name_count, 0);

  const RobotPassReport report = pass();
  EXPECT_EQ(report.played + report.exchanged, 1);
  EXPECT_EQ(report.joined, 0);
  EXPECT_GE(report.problems, 1);
  const GameRecord g = stored(1);
  EXPECT_EQ(std::string(g.slots[0].rack, 7), std::string(running_game.slots[0].rack, 7)) << "ALICE's rack was played";
  EXPECT_EQ(g.slots[0].played_day, running_game.slots[0].played_day);
  EXPECT_EQ(g.slots[1].played_day, kToday) << "the robot's marked seat was not played";
  EXPECT_TRUE(marked_robot_seat(g, 2));
  EXPECT_FALSE(marked_robot_seat(g, 1));
  EXPECT_EQ(text_of(stored(2).slots[1].name), "_NONE") << "a robot joined under the caller's name";
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "ALICE: problem: vormelin.ini: robot name \"ALICE\" is a caller's in game 1; no robot plays under it");
}

TEST_F(RobotPassTest, AStopAskedBeforeEachGameEndsThePassBetweenGamesAndTheNextPassPlaysTheRest) {
  for (int n = 1; n <= 4; ++n) put(n, running());
  const std::string untouched = read_file("GAME003.DAT");
  // The caller hangs up while the second game is played.
  int asked = 0;
  const RobotPassReport report = pass([&] { return ++asked > 2; });
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(report.played + report.exchanged, 2);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(stored(n).slots[1].played_day, kToday) << n;
    EXPECT_NE(read_file(history_file_name(n)).find("Rita Robot "), std::string::npos) << n;
  }
  for (int n = 3; n <= 4; ++n) {
    EXPECT_EQ(read_file(game_file_name(n)), untouched) << n;
    EXPECT_EQ(read_file(history_file_name(n)), "history\r\n") << n;
  }
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), ": pass stopped early: 2 games left for the next pass");

  // The next pass, left to run, moves in the games the first did not reach.
  log.clear();
  const RobotPassReport next = pass([] { return false; });
  EXPECT_FALSE(next.stopped);
  EXPECT_EQ(next.played + next.exchanged, 2);
  for (int n = 3; n <= 4; ++n) EXPECT_EQ(stored(n).slots[1].played_day, kToday) << n;
}

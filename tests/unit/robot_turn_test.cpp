#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "robot/endgame_search.h"
#include "robot/leaves.h"
#include "robot/match.h"
#include "robot/move_gen.h"
#include "robot/positions.h"
#include "robot/robot.h"
#include "robot/word_graph.h"
#include "rules/placement.h"
#include "rules/scoring.h"
#include "store/record.h"

namespace {

const std::string kTestData = VORMELIN_DATA_DIR "/../tests/data/";

struct Fixture {
  std::string list = files::read_all(kTestData + "robot_words.txt").value_or("");
  WordGraph graph = build_word_graph(list);
  std::vector<Position> positions;
  std::set<std::string, std::less<>> words;
  Fixture() {
    read_positions(files::read_all(kTestData + "robot_positions.txt").value_or(""), positions);
    std::size_t at = 0;
    while (at < list.size()) {
      const std::size_t end = list.find('\n', at);
      words.insert(list.substr(at, end - at));
      at = end + 1;
    }
  }
};
const Fixture& fixture() {
  static const Fixture f;
  return f;
}

// The day of the games made here: every player moved yesterday.
constexpr std::uint16_t kToday = 500;

// A game in progress with the robot in slot 2 holding `rack`.
GameRecord game_with(const char* board, const char* rack, bool bag_empty = false) {
  GameRecord g = new_game_record("ALICE", 'y', 2, 2, 1, kToday);
  set_text(g.slots[1].name, "Vormel Robot");
  g.status = 'i';
  std::memcpy(g.board, board, kBoardCells);
  std::memcpy(g.slots[1].rack, rack, 7);
  if (bag_empty) std::fill(std::begin(g.bag), std::end(g.bag), std::int16_t{0});
  return g;
}

// The play as a caller's play is checked, rule by rule in the caller's
// order, with the same lookup: its points, or -1 when refused.
struct CallersPlay {
  int points = -1;
  char rack_after[8] = {};
  char board_after[226] = {};
};
template <class Found>
CallersPlay as_a_caller(const char* board, const char* rack, const Move& m, Found found) {
  CallersPlay result;
  const int length = static_cast<int>(std::strlen(m.word));
  if (!found(m.word) || !fits(m.column, m.row, m.direction, length)) return result;
  std::memcpy(result.board_after, board, 226);
  lay_word(result.board_after, m.column, m.row, m.direction, m.word);
  if (!covers_centre(result.board_after)) return result;
  const MainWordScore main = score_main_word(board, rack, m.word, m.column, m.row, m.direction);
  if (main.points < 0 || !whole_word(result.board_after, m.column, m.row, m.direction, length)) return result;
  const CrossWords crossing = cross_words(result.board_after, m.column, m.row, m.direction, length);
  for (int i = 0; i < crossing.count; ++i) {
    if (!found(crossing.words[i])) return result;
  }
  if (crossing.count == 0 && contact_needed(board)) return result;
  result.points = main.points + crossing.points;
  std::memcpy(result.rack_after, main.rack_after, 8);
  return result;
}

}  // namespace

TEST(RobotTurn, StrongPlaysAHighestScoringPlayThatTheCallersRulesAccept) {
  const Fixture& f = fixture();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  int played = 0;
  for (const Position& p : f.positions) {
    const GameRecord game = game_with(p.board, p.rack);
    LcgRandom random;
    const RobotTurn turn = decide_turn(game, 2, kToday, Strength::strong, f.graph, found, random);
    std::vector<Move> all;
    all_moves(f.graph, p.board, p.rack, all);
    if (all.empty()) {
      EXPECT_EQ(turn.kind, RobotTurn::exchange);
      continue;
    }
    ASSERT_EQ(turn.kind, RobotTurn::play);
    ++played;
    const int top = std::max_element(all.begin(), all.end(), [](const Move& a, const Move& b) {
                      return a.points < b.points;
                    })->points;
    EXPECT_EQ(turn.move.points, top);
    const CallersPlay caller = as_a_caller(p.board, p.rack, turn.move, found);
    EXPECT_EQ(caller.points, turn.move.points) << turn.move.word;
    EXPECT_EQ(turn.verdict.play.refusal, Refusal::none);
    EXPECT_EQ(turn.verdict.play.points, caller.points);
    EXPECT_STREQ(turn.verdict.play.rack_after, caller.rack_after);
    EXPECT_EQ(std::memcmp(turn.verdict.play.board_after, caller.board_after, kBoardCells), 0);
  }
  EXPECT_GE(played, 150);
}

TEST(RobotTurn, APlayTheDoorsLookupRefusesIsPassedOverForTheNextBest) {
  const Fixture& f = fixture();
  for (std::size_t n = 0; n < f.positions.size(); n += 7) {
    const Position& p = f.positions[n];
    const auto best = best_move(f.graph, p.board, p.rack);
    if (!best) continue;
    // A list the door bisects wrongly: the best play's word is not found.
    const std::string refused = best->word;
    const auto found = [&](std::string_view w) { return w != refused && f.words.find(w) != f.words.end(); };
    LcgRandom random;
    const RobotTurn turn = decide_turn(game_with(p.board, p.rack), 2, kToday, Strength::strong, f.graph, found, random);
    std::vector<Move> all;
    all_moves(f.graph, p.board, p.rack, all);
    int next_best = -1;
    for (const Move& m : all) {
      if (as_a_caller(p.board, p.rack, m, found).points >= 0) next_best = std::max<int>(next_best, m.points);
    }
    if (next_best < 0) {
      EXPECT_EQ(turn.kind, RobotTurn::exchange) << "position " << n + 1;
      continue;
    }
    ASSERT_EQ(turn.kind, RobotTurn::play) << "position " << n + 1;
    EXPECT_NE(std::string(turn.move.word), refused);
    EXPECT_EQ(turn.move.points, next_best) << "position " << n + 1;
    EXPECT_EQ(as_a_caller(p.board, p.rack, turn.move, found).points, turn.move.points);
  }
}

TEST(RobotTurn, WithNoPlayEachStrengthExchangesItsWayOrSaysItCannotPlay) {
  const WordGraph graph = build_word_graph("ZZZZ\n");
  const auto found = [&](std::string_view w) { return graph.contains(w); };
  const struct {
    Strength strength;
    bool bag_empty;
    RobotTurn::Kind kind;
    const char* given_back;
  } cases[] = {
      {Strength::strong, false, RobotTurn::exchange, "EQXZA"},  // keeps one E and one A
      {Strength::medium, false, RobotTurn::exchange, "EEQXZAA"},
      {Strength::weak, false, RobotTurn::exchange, "EEQXZAA"},
      {Strength::strong, true, RobotTurn::cannot_play, ""},
      {Strength::weak, true, RobotTurn::cannot_play, ""},
  };
  for (const auto& c : cases) {
    LcgRandom random;
    const RobotTurn turn =
        decide_turn(game_with(kNewBoard, "EEQXZAA", c.bag_empty), 2, kToday, c.strength, graph, found, random);
    EXPECT_EQ(turn.kind, c.kind) << strength_name(c.strength);
    EXPECT_STREQ(turn.exchange_tiles, c.given_back) << strength_name(c.strength);
  }
  // With the bag empty and a play on the board, every strength plays it.
  const WordGraph small = build_word_graph("AX\n");
  for (Strength s : {Strength::weak, Strength::medium, Strength::strong}) {
    LcgRandom random;
    const RobotTurn turn = decide_turn(game_with(kNewBoard, "XA00000", true), 2, kToday, s, small,
                                       [&](std::string_view w) { return small.contains(w); }, random);
    EXPECT_EQ(turn.kind, RobotTurn::play) << strength_name(s);
    EXPECT_STREQ(turn.move.word, "AX");
  }
}

TEST(RobotTurn, WeakAndMediumPlayTheirOwnKindOfPlayChosenByTheRandomSeam) {
  const Fixture& f = fixture();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  int checked = 0;
  for (const Position& p : f.positions) {
    std::vector<Move> all;
    all_moves(f.graph, p.board, p.rack, all);
    std::sort(all.begin(), all.end(), move_before);
    std::vector<Move> weak_kind, medium_kind;
    for (const Move& m : all) {
      if (std::strlen(m.word) <= 3 && m.tiles_used <= 3) weak_kind.push_back(m);
      if (std::strlen(m.word) <= 5) medium_kind.push_back(m);
    }
    if (weak_kind.size() < 2 || medium_kind.size() < 6) continue;
    ++checked;
    const GameRecord game = game_with(p.board, p.rack);
    // The random value 0 takes the first of the plays a strength picks
    // among, 32767 the last: for medium its sixth best, for weak the lowest
    // of all its plays.
    ScriptedRandom first({0});
    ScriptedRandom last({32767});
    const RobotTurn medium_first = decide_turn(game, 2, kToday, Strength::medium, f.graph, found, first);
    const RobotTurn medium_last = decide_turn(game, 2, kToday, Strength::medium, f.graph, found, last);
    const RobotTurn weak_last = decide_turn(game, 2, kToday, Strength::weak, f.graph, found, last);
    ASSERT_EQ(medium_first.kind, RobotTurn::play);
    EXPECT_STREQ(medium_first.move.word, medium_kind[0].word);
    EXPECT_EQ(medium_first.move.points, medium_kind[0].points);
    EXPECT_STREQ(medium_last.move.word, medium_kind[5].word);
    EXPECT_EQ(medium_last.move.points, medium_kind[5].points);
    EXPECT_STREQ(weak_last.move.word, weak_kind.back().word);
    EXPECT_EQ(weak_last.move.points, weak_kind.back().points);
    for (const RobotTurn* t : {&medium_first, &medium_last, &weak_last}) {
      EXPECT_EQ(as_a_caller(p.board, p.rack, t->move, found).points, t->move.points) << t->move.word;
    }
    // The same random values make the same move.
    LcgRandom a, b;
    a.seed(42);
    b.seed(42);
    const RobotTurn once = decide_turn(game, 2, kToday, Strength::weak, f.graph, found, a);
    const RobotTurn twice = decide_turn(game, 2, kToday, Strength::weak, f.graph, found, b);
    EXPECT_STREQ(once.move.word, twice.move.word);
    EXPECT_EQ(once.move.column, twice.move.column);
    EXPECT_EQ(once.move.row, twice.move.row);
  }
  EXPECT_GE(checked, 50);
}

TEST(RobotTurn, WeakAndMediumChooseAmongPlaysOfCommonWordsOnlyAndStrongFromTheWholeList) {
  const Fixture& f = fixture();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  // Every other word of the list is common.
  std::string common_list;
  std::set<std::string, std::less<>> common_words;
  bool take = true;
  for (const std::string& w : f.words) {
    if (take) {
      common_list += w + "\n";
      common_words.insert(w);
    }
    take = !take;
  }
  const WordGraph common = build_word_graph(common_list);
  const WordGraph none = build_word_graph("");
  const auto is_common = [&](std::string_view w) { return common_words.find(w) != common_words.end(); };
  int checked = 0;
  for (const Position& p : f.positions) {
    std::vector<Move> common_plays;
    all_moves(common, p.board, p.rack, common_plays);
    std::sort(common_plays.begin(), common_plays.end(), move_before);
    const Move* medium_first = nullptr;
    for (const Move& m : common_plays) {
      if (std::strlen(m.word) <= 5) {
        medium_first = &m;
        break;
      }
    }
    if (medium_first == nullptr) continue;
    ++checked;
    const GameRecord game = game_with(p.board, p.rack);
    for (Strength s : {Strength::weak, Strength::medium}) {
      ScriptedRandom first({0});
      const RobotTurn turn = decide_turn(game, 2, kToday, s, f.graph, found, first, &common);
      ASSERT_EQ(turn.kind, RobotTurn::play) << strength_name(s);
      // The main word and every cross-word it forms are common words.
      EXPECT_TRUE(is_common(turn.move.word)) << strength_name(s) << " " << turn.move.word;
      const CrossWords crossing = cross_words(turn.verdict.play.board_after, turn.move.column, turn.move.row,
                                              turn.move.direction, static_cast<int>(std::strlen(turn.move.word)));
      for (int i = 0; i < crossing.count; ++i) EXPECT_TRUE(is_common(crossing.words[i])) << crossing.words[i];
      EXPECT_EQ(as_a_caller(p.board, p.rack, turn.move, found).points, turn.move.points);
      if (s == Strength::medium) {
        EXPECT_STREQ(turn.move.word, medium_first->word);
      }
    }
    // Strong is not held to the common words.
    LcgRandom a, b;
    const RobotTurn strong_common = decide_turn(game, 2, kToday, Strength::strong, f.graph, found, a, &common);
    const RobotTurn strong_whole = decide_turn(game, 2, kToday, Strength::strong, f.graph, found, b);
    EXPECT_STREQ(strong_common.move.word, strong_whole.move.word);
    EXPECT_EQ(strong_common.move.points, strong_whole.move.points);
    // With no common play at all, weak and medium still play from the whole
    // list rather than give back tiles.
    for (Strength s : {Strength::weak, Strength::medium}) {
      ScriptedRandom first({0});
      const RobotTurn turn = decide_turn(game, 2, kToday, s, f.graph, found, first, &none);
      EXPECT_EQ(turn.kind, RobotTurn::play) << strength_name(s);
    }
  }
  EXPECT_GE(checked, 50);
}

TEST(RobotTurn, StrengthsAreNamedAsTheSettingsNameThem) {
  const struct {
    const char* text;
    std::optional<Strength> strength;
  } cases[] = {{"strong", Strength::strong}, {"Medium", Strength::medium}, {"WEAK", Strength::weak},
               {"", std::nullopt},           {"strongest", std::nullopt}, {" weak", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parse_strength(c.text), c.strength) << c.text;
  for (Strength s : {Strength::weak, Strength::medium, Strength::strong, Strength::expert}) {
    EXPECT_EQ(parse_strength(strength_name(s)), s);
  }
}

namespace {

const LeaveTable& saved_leaves() {
  static const LeaveTable table = load_leave_table(VORMELIN_DATA_DIR "/robot_leaves.txt", nullptr).value_or(LeaveTable());
  return table;
}

// A rack's tiles but those the exchange gives back, for valuing.
std::string kept_after_exchange(const char* rack, const char* given_back) {
  std::string kept(rack, 7);
  for (const char* t = given_back; *t != '\0'; ++t) {
    const std::size_t at = kept.find(*t);
    EXPECT_NE(at, std::string::npos) << "gives back a tile it does not hold: " << *t;
    if (at != std::string::npos) kept[at] = '0';
  }
  return kept;
}

}  // namespace

TEST(RobotTurn, ExpertMakesTheMoveOfHighestEquityAndPlaysAsACallerWould) {
  const Fixture& f = fixture();
  const LeaveTable& table = saved_leaves();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  int played = 0, exchanged = 0;
  for (std::size_t n = 0; n < f.positions.size(); n += 3) {
    const Position& p = f.positions[n];
    SCOPED_TRACE("position " + std::to_string(n + 1));
    const GameRecord game = game_with(p.board, p.rack);
    const int bag = tiles_in_bag(game);
    LcgRandom random;
    const RobotTurn turn = decide_turn(game, 2, kToday, Strength::expert, f.graph, found, random, nullptr, &table);
    // Every play judged as a caller's, valued by its points and its leave.
    std::vector<Move> all;
    all_moves(f.graph, p.board, p.rack, all);
    double best_play = -1e9;
    for (const Move& m : all) {
      const CallersPlay c = as_a_caller(p.board, p.rack, m, found);
      if (c.points >= 0) best_play = std::max(best_play, c.points + table.value_of_rack(c.rack_after, bag));
    }
    // Every exchange: each set of rack positions kept, but those that keep
    // every tile (a pass).
    double best_exchange = -1e9;
    for (int keep = 0; keep < 128; ++keep) {
      std::string kept(p.rack, 7);
      for (int i = 0; i < 7; ++i) {
        if ((keep & (1 << i)) == 0) kept[static_cast<std::size_t>(i)] = '0';
      }
      if (kept != std::string(p.rack, 7)) best_exchange = std::max(best_exchange, table.value_of_rack(kept, bag));
    }
    if (best_play < -1e8 && best_exchange < -1e8) {
      // An empty rack: nothing to play, nothing to give back; a pass.
      EXPECT_EQ(turn.kind, RobotTurn::exchange);
      EXPECT_STREQ(turn.exchange_tiles, "");
      continue;
    }
    if (turn.kind == RobotTurn::play) {
      ++played;
      const CallersPlay c = as_a_caller(p.board, p.rack, turn.move, found);
      EXPECT_EQ(c.points, turn.move.points) << turn.move.word;
      EXPECT_EQ(turn.verdict.play.points, c.points);
      EXPECT_STREQ(turn.verdict.play.rack_after, c.rack_after);
      EXPECT_EQ(std::memcmp(turn.verdict.play.board_after, c.board_after, kBoardCells), 0);
      const double equity = c.points + table.value_of_rack(c.rack_after, bag);
      EXPECT_NEAR(equity, best_play, 1e-9) << turn.move.word;
      EXPECT_GE(equity, best_exchange - 1e-9) << turn.move.word;
    } else {
      ASSERT_EQ(turn.kind, RobotTurn::exchange);
      ++exchanged;
      const double equity = table.value_of_rack(kept_after_exchange(p.rack, turn.exchange_tiles), bag);
      EXPECT_NEAR(equity, best_exchange, 1e-9) << turn.exchange_tiles;
      EXPECT_GE(equity, best_play - 1e-9) << turn.exchange_tiles;
    }
  }
  EXPECT_GE(played, 50);
  EXPECT_GE(played + exchanged, 90);
}

TEST(RobotTurn, ExpertExchangesWhenItsLeavesMakeThrowingBackWorthMore) {
  const WordGraph graph = build_word_graph("AX\n");
  const auto found = [&](std::string_view w) { return graph.contains(w); };
  const GameRecord game = game_with(kNewBoard, "EEQXZAA");
  // Every tile kept costs 30 points early in the game: AX for 18 keeps
  // five, so giving back all seven (keeping nothing, worth 0) is better.
  std::vector<double> costly(kLeaveFeatures, 0.0);
  for (int i = 0; i < kLeaveSingles; ++i) costly[static_cast<std::size_t>(i)] = -30;
  const LeaveTable dear(costly);
  LcgRandom random;
  RobotTurn turn = decide_turn(game, 2, kToday, Strength::expert, graph, found, random, nullptr, &dear);
  ASSERT_EQ(turn.kind, RobotTurn::exchange);
  std::string given(turn.exchange_tiles);
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, "AAEEQXZ");
  // With every leave worth nothing the play's 18 points decide.
  const LeaveTable nothing;
  turn = decide_turn(game, 2, kToday, Strength::expert, graph, found, random, nullptr, &nothing);
  ASSERT_EQ(turn.kind, RobotTurn::play);
  EXPECT_STREQ(turn.move.word, "AX");
  // With fewer than 7 tiles in the bag the expert plays all the same.
  GameRecord late = game;
  std::fill(std::begin(late.bag), std::end(late.bag), std::int16_t{0});
  late.bag[4] = 6;
  turn = decide_turn(late, 2, kToday, Strength::expert, graph, found, random, nullptr, &dear);
  EXPECT_EQ(turn.kind, RobotTurn::play);
}

TEST(RobotTurn, ExpertValuesItsLeaveAsWithTheBagEmptyOnceTheBagHoldsSixTilesOrFewer) {
  // A Q kept is worth 30 points while the bag holds 1 to 14 tiles and costs
  // 30 with the bag empty. QI scores more than AT, but keeps no Q.
  const WordGraph graph = build_word_graph("AT\nQI\n");
  const auto found = [&](std::string_view w) { return graph.contains(w); };
  std::vector<double> weights(kLeaveFeatures, 0.0);
  int q[26] = {};
  q['Q' - 'A'] = 1;
  for (const auto& [bag, value] : {std::pair{10, 30.0}, std::pair{0, -30.0}}) {
    int features[kMaxLeaveFeatures];
    const int n = leave_features(q, bag, features);
    for (int i = 0; i < n; ++i) {
      if (leave_feature_name(features[i]) == "Q") weights[static_cast<std::size_t>(features[i])] = value;
    }
  }
  const LeaveTable table(weights);
  const struct {
    int bag;
    const char* word;
  } cases[] = {{14, "AT"}, {7, "AT"}, {6, "QI"}, {1, "QI"}};
  for (const auto& c : cases) {
    GameRecord game = game_with(kNewBoard, "QIAT000");
    std::fill(std::begin(game.bag), std::end(game.bag), std::int16_t{0});
    game.bag[4] = static_cast<std::int16_t>(c.bag);
    LcgRandom random;
    const RobotTurn turn = decide_turn(game, 2, kToday, Strength::expert, graph, found, random, nullptr, &table);
    ASSERT_EQ(turn.kind, RobotTurn::play) << c.bag;
    EXPECT_STREQ(turn.move.word, c.word) << c.bag << " tiles in the bag";
  }
}

TEST(RobotTurn, ExpertWithoutALeaveTablePlaysAsStrong) {
  const Fixture& f = fixture();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  for (std::size_t n = 0; n < f.positions.size(); n += 10) {
    const GameRecord game = game_with(f.positions[n].board, f.positions[n].rack);
    LcgRandom a, b;
    const RobotTurn expert = decide_turn(game, 2, kToday, Strength::expert, f.graph, found, a, nullptr, nullptr);
    const RobotTurn strong = decide_turn(game, 2, kToday, Strength::strong, f.graph, found, b);
    EXPECT_EQ(expert.kind, strong.kind);
    EXPECT_STREQ(expert.move.word, strong.move.word);
    EXPECT_EQ(expert.move.column, strong.move.column);
    EXPECT_EQ(expert.move.row, strong.move.row);
    EXPECT_STREQ(expert.exchange_tiles, strong.exchange_tiles);
  }
}

namespace {

// The moves made with the bag empty in a game of strong robots (only the
// first, or all): the game as the mover found it, the mover and the day.
struct EndgameMove {
  GameRecord game;
  int mover = 0;
  std::uint16_t today = 0;
};
std::vector<EndgameMove> endgame_moves(std::uint32_t seed, int players, bool first_only) {
  const Fixture& f = fixture();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  std::vector<EndgameMove> moves;
  const Decide take = [&](const GameRecord& game, int slot, std::uint16_t today, Strength s, Random& r) {
    if (tiles_in_bag(game) == 0 && (!first_only || moves.empty())) moves.push_back({game, slot, today});
    return decide_turn(game, slot, today, s, f.graph, found, r);
  };
  play_robot_game(f.graph, std::vector<Strength>(static_cast<std::size_t>(players), Strength::strong), seed, nullptr,
                  nullptr, nullptr, take);
  return moves;  // none when stopped at the day limit, robots exchanging on a board no one can play on
}

// The endgame as the expert in `mover` sees it: the other's rack is the
// tiles it cannot see (in a game of strong robots, all the other holds).
EndgameState endgame_of(const GameRecord& game, int mover, bool other_absent) {
  EndgameState state;
  std::memcpy(state.board, game.board, 226);
  std::memcpy(state.racks[0], game.slots[mover - 1].rack, 8);
  std::memcpy(state.racks[1], game.slots[2 - mover].rack, 8);
  state.out[0] = game.slots[mover - 1].can_play == 'N';
  state.out[1] = game.slots[2 - mover].can_play == 'N';
  state.absent[1] = other_absent;
  return state;
}

// The robot's turn makes the move the search answered.
void expect_turn_of(const RobotTurn& turn, const EndgameAnswer& answer, const GameRecord& game, int mover) {
  if (answer.stop) {
    EXPECT_EQ(turn.kind, RobotTurn::cannot_play);
    return;
  }
  ASSERT_EQ(turn.kind, RobotTurn::play);
  EXPECT_STREQ(turn.move.word, answer.move.word);
  EXPECT_EQ(turn.move.column, answer.move.column);
  EXPECT_EQ(turn.move.row, answer.move.row);
  EXPECT_EQ(turn.move.direction, answer.move.direction);
  const Fixture& f = fixture();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  EXPECT_EQ(as_a_caller(game.board, game.slots[mover - 1].rack, turn.move, found).points, turn.move.points);
}

}  // namespace

TEST(RobotTurn, ExpertSearchesTheEndgameOfTwoAndKeepsToEquityWithMore) {
  const Fixture& f = fixture();
  const LeaveTable& table = saved_leaves();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  int searched = 0, of_three = 0;
  for (std::uint32_t seed = 1; seed <= 14; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int players = seed % 3 == 0 ? 3 : 2;
    const std::vector<EndgameMove> moves = endgame_moves(seed, players, true);
    if (moves.empty()) continue;
    const EndgameMove* end = &moves[0];
    LcgRandom random;
    const RobotTurn turn =
        decide_turn(end->game, end->mover, end->today, Strength::expert, f.graph, found, random, nullptr, &table);
    if (players == 3) {
      const RobotTurn equity = decide_by_equity(end->game, end->mover, f.graph, found, table);
      EXPECT_EQ(turn.kind, equity.kind);
      EXPECT_STREQ(turn.move.word, equity.move.word);
      ++of_three;
      continue;
    }
    // The search sees the other's rack exactly: the tiles it cannot see.
    expect_turn_of(turn, search_endgame(f.graph, endgame_of(end->game, end->mover, false), &table), end->game,
                   end->mover);
    ++searched;
  }
  EXPECT_GE(searched, 6);
  EXPECT_GE(of_three, 2);
}

TEST(RobotTurn, ExpertsEndgameCountsAPlayerWhoHasNotMovedForMoreThanThreeDaysAsOut) {
  // Every endgame move of a few games with the other player's last move
  // three days back (still in the game) and four (out until it moves
  // again: the expert's answer of no ends the game at once).
  const Fixture& f = fixture();
  const LeaveTable& table = saved_leaves();
  const auto found = [&](std::string_view w) { return f.words.find(w) != f.words.end(); };
  int searched = 0, ended = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    for (const EndgameMove& end : endgame_moves(seed, 2, false)) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", day " + std::to_string(end.today));
      EndgameAnswer answers[2];
      for (const int days : {3, 4}) {
        const bool away = days == 4;
        GameRecord game = end.game;
        PlayerSlot& other = game.slots[2 - end.mover];
        other.played_day = static_cast<std::uint16_t>(end.today - days);
        LcgRandom random;
        const RobotTurn turn =
            decide_turn(game, end.mover, end.today, Strength::expert, f.graph, found, random, nullptr, &table);
        answers[away] = search_endgame(f.graph, endgame_of(game, end.mover, away), &table);
        expect_turn_of(turn, answers[away], game, end.mover);
        // No with the other away is the game's end: its value is the end
        // adjustments alone.
        if (away && answers[away].stop) {
          EXPECT_EQ(answers[away].value, end_spread(game.slots[end.mover - 1].rack, other.rack));
        }
      }
      ++searched;
      ended += answers[1].stop && !answers[0].stop ? 1 : 0;
    }
  }
  EXPECT_GE(searched, 20);
  // With the other away, ending the game now is sometimes worth more than
  // any play the other could answer.
  EXPECT_GT(ended, 0);
}

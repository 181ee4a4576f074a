// The expert's endgame search against a plain exhaustive search of the
// same game (every play, every answer of no and, for a player who has not
// moved for more than three days, staying away; no pruning), on small saved
// endgames with their known values and best lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "robot/endgame_search.h"
#include "robot/leaves.h"
#include "robot/move_gen.h"
#include "robot/word_graph.h"
#include "rules/game_rules.h"
#include "rules/placement.h"
#include "store/record.h"

namespace {

const std::string kTestData = VORMELIN_DATA_DIR "/../tests/data/";

struct SavedEndgame {
  EndgameState state;
  int value = 0;
  std::vector<std::string> line;  // "no" or "H8A:WORD"
};

std::vector<SavedEndgame> saved_endgames() {
  std::vector<SavedEndgame> out;
  std::istringstream in(files::read_all(kTestData + "robot_endgames.txt").value_or(""));
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream line(text);
    std::string board, mine, theirs, out_marks, step;
    SavedEndgame e;
    line >> board >> mine >> theirs >> out_marks >> e.value;
    EXPECT_EQ(board.size(), 225u);
    EXPECT_EQ(mine.size(), 7u);
    EXPECT_EQ(theirs.size(), 7u);
    std::memcpy(e.state.board, board.data(), 225);
    std::memcpy(e.state.racks[0], mine.data(), 7);
    std::memcpy(e.state.racks[1], theirs.data(), 7);
    for (int side = 0; side < 2; ++side) {
      e.state.out[side] = out_marks[static_cast<std::size_t>(side)] == 'Y';
      e.state.absent[side] = out_marks[static_cast<std::size_t>(side)] == 'A';
    }
    while (line >> step) e.line.push_back(step);
    out.push_back(e);
  }
  return out;
}

std::string key_of(const EndgameState& s) {
  std::string key(s.board, 225);
  for (const char* rack : {s.racks[0], s.racks[1]}) {
    std::string r(rack, 7);
    std::sort(r.begin(), r.end());
    key += r;
  }
  for (int side = 0; side < 2; ++side) key += s.out[side] ? 'Y' : s.absent[side] ? 'A' : 'N';
  return key;
}

// Out as the door counts a player out once the bag is empty: it has
// answered no, or has not moved for more than three days.
bool door_out(const EndgameState& s, int side) { return s.out[side] || s.absent[side]; }

// The sides swapped: the other moves next.
EndgameState swapped(const EndgameState& s) {
  EndgameState next;
  std::memcpy(next.board, s.board, 226);
  for (int side = 0; side < 2; ++side) {
    std::memcpy(next.racks[side], s.racks[1 - side], 8);
    next.out[side] = s.out[1 - side];
    next.absent[side] = s.absent[1 - side];
  }
  return next;
}

// The state after a play, made by the door's own rule functions.
EndgameState played(const EndgameState& s, const Move& m, int& points) {
  const PlayScore score = score_play(s.board, s.racks[0], m.word, m.column, m.row, m.direction);
  EXPECT_EQ(score.refusal, Refusal::none) << m.word;
  points = score.points;
  EndgameState next = swapped(s);
  std::memcpy(next.board, score.board_after, 225);
  std::memcpy(next.racks[1], score.rack_after, 8);
  next.absent[1] = false;  // it has moved
  return next;
}

// The mover answers no (the game goes on): out for good.
EndgameState answered_no(const EndgameState& s) {
  EndgameState next = swapped(s);
  next.out[1] = true;
  return next;
}

// An absent mover does not come: nothing changes but whose turn it is.
EndgameState stayed_away(const EndgameState& s) { return swapped(s); }

// The search's answer of no: staying away for an absent mover.
EndgameState stopped(const EndgameState& s) { return s.absent[0] ? stayed_away(s) : answered_no(s); }

// The game as the door plays it, every move tried: the mover's best spread.
// (Positions met again are remembered, which changes nothing but the time.)
int exhaustive(const WordGraph& graph, const EndgameState& s, std::map<std::string, int>& known) {
  const std::string key = key_of(s);
  if (const auto at = known.find(key); at != known.end()) return at->second;
  // No: the game ends when the other is out already, else the other moves.
  int best = door_out(s, 1) ? end_spread(s.racks[0], s.racks[1]) : -exhaustive(graph, answered_no(s), known);
  // An absent mover may also stay away while the game goes on. (Staying
  // away when a no would end the game only hands the other the choice.)
  if (s.absent[0] && !door_out(s, 1)) best = std::max(best, -exhaustive(graph, stayed_away(s), known));
  std::vector<Move> plays;
  all_moves(graph, s.board, s.racks[0], plays);
  for (const Move& m : plays) {
    int points = 0;
    const EndgameState next = played(s, m, points);
    best = std::max(best, points - exhaustive(graph, next, known));
  }
  known[key] = best;
  return best;
}

const WordGraph& test_graph() {
  static const WordGraph graph = build_word_graph(files::read_all(kTestData + "robot_words.txt").value_or(""));
  return graph;
}

std::string move_text(const Move& m) {
  return std::string(1, static_cast<char>('A' + m.column)) + std::to_string(m.row + 1) + m.direction + ":" + m.word;
}

}  // namespace

TEST(RobotEndgame, TheEndSpreadIsTheFinalStandingsAdjustment) {
  const struct {
    const char* mover;
    const char* other;
  } cases[] = {
      {"0000000", "QA00000"},  // out: gains the other's 11, which the other loses
      {"QA00000", "0000000"},
      {"E000000", "ZX00000"},  // both lose their own
      {"0000000", "0000000"},  // nothing left anywhere
      {"KQ0ZJ00", "E000000"},
  };
  for (const auto& c : cases) {
    GameRecord g = new_game_record("ALICE", 'y', 2, 2, 1, 500);
    set_text(g.slots[1].name, "BOB");
    set_text(g.slots[0].rack, c.mover);
    set_text(g.slots[1].rack, c.other);
    g.status = 'c';
    const FinalStanding standing = final_standing(g);
    EXPECT_EQ(end_spread(c.mover, c.other), standing.entries[0].grand - standing.entries[1].grand)
        << c.mover << " " << c.other;
  }
}

TEST(RobotEndgame, TheSearchFindsTheExhaustiveSearchsValueAndTheSavedBestLine) {
  const WordGraph& graph = test_graph();
  const std::optional<LeaveTable> leaves = load_leave_table(VORMELIN_DATA_DIR "/robot_leaves.txt", nullptr);
  ASSERT_TRUE(leaves);
  const std::vector<SavedEndgame> endgames = saved_endgames();
  ASSERT_GE(endgames.size(), 20u);
  int stops = 0;
  for (std::size_t n = 0; n < endgames.size(); ++n) {
    SCOPED_TRACE("endgame " + std::to_string(n + 1));
    const SavedEndgame& e = endgames[n];
    std::map<std::string, int> known;
    const int truth = exhaustive(graph, e.state, known);
    EXPECT_EQ(truth, e.value);
    // With or without the leave table (which only orders the plays and
    // values lines cut short), an unbounded search is exact.
    for (const LeaveTable* table : {static_cast<const LeaveTable*>(nullptr), &*leaves}) {
      const EndgameAnswer answer = search_endgame(graph, e.state, table, 1 << 30);
      EXPECT_TRUE(answer.exact);
      EXPECT_EQ(answer.value, truth);
      // Its first move is a best one.
      int reached = 0;
      if (answer.stop) {
        reached = door_out(e.state, 1) ? end_spread(e.state.racks[0], e.state.racks[1])
                                 : -exhaustive(graph, stopped(e.state), known);
      } else {
        int points = 0;
        const EndgameState next = played(e.state, answer.move, points);
        reached = points - exhaustive(graph, next, known);
      }
      EXPECT_EQ(reached, truth);
    }
    // The saved line is legal move by move and scores its value, each move
    // a best one.
    EndgameState at = e.state;
    int sign = 1;
    int total = 0;
    bool over = false;
    for (const std::string& step : e.line) {
      ASSERT_FALSE(over) << "the line goes on after the game's end";
      const int best_here = exhaustive(graph, at, known);
      if (step == "no") {
        stops += 1;
        if (door_out(at, 1)) {
          total += sign * end_spread(at.racks[0], at.racks[1]);
          EXPECT_EQ(best_here, end_spread(at.racks[0], at.racks[1]));
          over = true;
        } else {
          EXPECT_EQ(best_here, -exhaustive(graph, stopped(at), known));
          at = stopped(at);
          sign = -sign;
        }
        continue;
      }
      std::vector<Move> plays;
      all_moves(graph, at.board, at.racks[0], plays);
      const auto m = std::find_if(plays.begin(), plays.end(), [&](const Move& p) { return move_text(p) == step; });
      ASSERT_NE(m, plays.end()) << step << " is no play here";
      int points = 0;
      const EndgameState next = played(at, *m, points);
      EXPECT_EQ(best_here, points - exhaustive(graph, next, known)) << step;
      total += sign * points;
      at = next;
      sign = -sign;
    }
    EXPECT_TRUE(over) << "the line stops before the game's end";
    EXPECT_EQ(total, e.value);
  }
  EXPECT_GT(stops, 0);
}

TEST(RobotEndgame, ABudgetCutsTheSearchShortWithALegalAnswer) {
  // A game of two on the sample list, taken when the bag runs out: full
  // racks, far too many lines for a small budget.
  const WordGraph graph = build_word_graph(files::read_all(VORMELIN_DATA_DIR "/english.dic").value_or(""));
  EndgameState state;
  std::memcpy(state.board, kNewBoard, 226);
  // A board with words across its middle rows.
  const char* rows[] = {"JOLTED", "PIQUANT", "WAXY", "FORGE"};
  for (int r = 0; r < 4; ++r) lay_word(state.board, 3, 5 + 2 * r, 'A', rows[r]);
  std::memcpy(state.racks[0], "RSTLNEA", 7);
  std::memcpy(state.racks[1], "IOUDERS", 7);
  const EndgameAnswer small = search_endgame(graph, state, nullptr, 2000);
  EXPECT_FALSE(small.exact);
  EXPECT_GE(small.depth, 1);
  std::vector<Move> plays;
  all_moves(graph, state.board, state.racks[0], plays);
  ASSERT_FALSE(plays.empty());
  ASSERT_FALSE(small.stop);
  EXPECT_NE(std::find_if(plays.begin(), plays.end(),
                         [&](const Move& m) { return move_text(m) == move_text(small.move); }),
            plays.end());
  // The budget holds: at most one list's work past it (16 and its plays;
  // lists further down have fewer tiles to play, and a few more letters to
  // play through, so twice the larger rack's list here bounds them).
  std::vector<Move> theirs;
  all_moves(graph, state.board, state.racks[1], theirs);
  EXPECT_LE(small.work, 2000 + 16 + 2 * static_cast<long>(std::max(plays.size(), theirs.size())));
}

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "robot/move_gen.h"
#include "robot/positions.h"
#include "robot/word_graph.h"
#include "rules/placement.h"
#include "store/record.h"

namespace {

const std::string kTestData = VORMELIN_DATA_DIR "/../tests/data/";

// A play as the tests compare them: square, direction, word, points, tiles.
using Play = std::tuple<int, int, char, std::string, int, int>;

Play play_of(const Move& m) { return {m.column, m.row, m.direction, m.word, m.points, m.tiles_used}; }

std::set<Play> generated(const WordGraph& graph, const char* board, const char* rack) {
  std::vector<Move> moves;
  all_moves(graph, board, rack, moves);
  std::set<Play> plays;
  for (const Move& m : moves) plays.insert(play_of(m));
  EXPECT_EQ(plays.size(), moves.size()) << "a play was found twice";
  return plays;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Every word of the list at every square in both directions, judged by the
// door's own rules with the list as the dictionary. Placements whose letters
// cannot be laid at all (off the board, a square holding another letter, a
// tile the rack lacks, no tile taken) are passed over before judging: the
// letters check refuses exactly those, and judging all of them would only
// make the test slow.
std::set<Play> oracle(const std::vector<std::string>& words, const std::set<std::string, std::less<>>& dictionary,
                      const char* board, const char* rack) {
  int have[26] = {};
  for (int i = 0; i < 7; ++i) {
    if (rack[i] >= 'A' && rack[i] <= 'Z') ++have[rack[i] - 'A'];
  }
  const auto found = [&](std::string_view w) { return dictionary.find(w) != dictionary.end(); };
  std::set<Play> plays;
  for (const std::string& word : words) {
    const int length = static_cast<int>(word.size());
    for (char direction : {'A', 'D'}) {
      for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
          if ((direction == 'A' ? column : row) + length > kSide) continue;
          int need[26] = {};
          int tiles = 0;
          bool layable = true;
          for (int i = 0; i < length && layable; ++i) {
            const char cell = board[letter_cell(column, row, direction, i)];
            const int letter = word[static_cast<std::size_t>(i)] - 'A';
            if (holds_letter(cell)) {
              layable = cell == word[static_cast<std::size_t>(i)];
            } else {
              ++tiles;
              layable = ++need[letter] <= have[letter];
            }
          }
          if (!layable || tiles == 0) continue;
          const PlayVerdict v = judge_play(board, rack, word, column, row, direction, found);
          if (v.play.refusal == Refusal::none) {
            plays.insert({column, row, direction, word, v.play.points, v.play.tiles_used});
          }
        }
      }
    }
  }
  return plays;
}

std::string describe(const Play& p) {
  return std::string(1, static_cast<char>('A' + std::get<0>(p))) + std::to_string(std::get<1>(p) + 1) + " " +
         std::get<2>(p) + " " + std::get<3>(p) + " " + std::to_string(std::get<4>(p)) + " points, " +
         std::to_string(std::get<5>(p)) + " tiles";
}

// A board with letters laid from a square ("H8") in a direction.
struct Board {
  char cells[226];
  Board() { std::memcpy(cells, kNewBoard, sizeof cells); }
  Board& lay(const char* square, const char* letters, char direction = 'A') {
    const int column = square[0] - 'A';
    const int row = std::atoi(square + 1) - 1;
    for (int i = 0; letters[i] != '\0'; ++i) cells[letter_cell(column, row, direction, i)] = letters[i];
    return *this;
  }
};

WordGraph graph_of(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += w + "\n";
  return build_word_graph(text);
}

}  // namespace

TEST(MoveGenerator, FindsExactlyThePlaysTheRulesAcceptOnEverySavedPosition) {
  const auto list = files::read_all(kTestData + "robot_words.txt");
  const auto saved = files::read_all(kTestData + "robot_positions.txt");
  ASSERT_TRUE(list && saved);
  const std::vector<std::string> words = words_of(*list);
  const std::set<std::string, std::less<>> dictionary(words.begin(), words.end());
  const WordGraph graph = build_word_graph(*list);
  std::vector<Position> positions;
  ASSERT_TRUE(read_positions(*saved, positions));
  ASSERT_GE(positions.size(), 200u);

  int openings = 0, full_boards = 0, short_racks = 0, without_play = 0;
  for (std::size_t n = 0; n < positions.size(); ++n) {
    const Position& p = positions[n];
    const int letters = static_cast<int>(std::count_if(p.board, p.board + kBoardCells, holds_letter));
    openings += letters == 0;
    full_boards += letters >= 80;
    short_racks += std::strchr(p.rack, '0') != nullptr;
    const std::set<Play> expected = oracle(words, dictionary, p.board, p.rack);
    const std::set<Play> found = generated(graph, p.board, p.rack);
    without_play += expected.empty();
    std::vector<Play> missing, extra;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "position " << n + 1 << ", rack " << p.rack << ": " << missing.size()
                                 << " plays missed, first " << describe(missing.front());
    EXPECT_TRUE(extra.empty()) << "position " << n + 1 << ", rack " << p.rack << ": " << extra.size()
                               << " plays the rules refuse or score otherwise, first " << describe(extra.front());

    const std::optional<Move> best = best_move(graph, p.board, p.rack);
    ASSERT_EQ(best.has_value(), !expected.empty()) << "position " << n + 1;
    if (!best) continue;
    int top = 0;
    for (const Play& e : expected) top = std::max(top, std::get<4>(e));
    EXPECT_EQ(best->points, top) << "position " << n + 1;
    EXPECT_TRUE(expected.count(play_of(*best))) << "position " << n + 1 << ": " << describe(play_of(*best));
    // The search that passes over what cannot score enough still ends on
    // the same play as the whole list would: among equal points, the first.
    std::vector<Move> moves;
    all_moves(graph, p.board, p.rack, moves);
    const Move first = *std::min_element(moves.begin(), moves.end(), move_before);
    EXPECT_EQ(play_of(*best), play_of(first)) << "position " << n + 1;
  }
  // The saved positions cover the game from its first play to full boards
  // with the bag empty and racks run short.
  EXPECT_GE(openings, 10);
  EXPECT_GE(full_boards, 20);
  EXPECT_GE(short_racks, 20);
  EXPECT_GE(without_play, 1);
}

TEST(MoveGenerator, PlaysFollowTheDoorsOwnRules) {
  const WordGraph graph = graph_of({"AT", "CAT", "CATS", "OAT", "TO", "TOE"});
  const struct {
    Board board;
    const char* rack;
    Play play;  // square, direction, word, and when found its points and tiles
    bool found;
    const char* why;
  } cases[] = {
      {Board(), "CATXXXX", {5, 7, 'A', "CAT", 10, 3}, true, "the first play covers H8: (3 + 1 + 1) x 2"},
      {Board(), "CATXXXX", {8, 7, 'A', "CAT", 0, 0}, false, "a first play away from H8"},
      {Board().lay("F8", "CAT"), "SXXXXXX", {5, 7, 'A', "CATS", 0, 0}, false,
       "lengthening a word in its line touches nothing across it"},
      {Board().lay("F8", "CAT").lay("H9", "O"), "SXXXXXX", {5, 7, 'A', "CATS", 6 + 2, 1}, true,
       "the T of CAT has an O below it: TO runs across the line and counts again"},
      {Board().lay("G8", "AT"), "OTXXXXX", {6, 6, 'D', "OAT", 2 + 1 + 2 + 2, 2}, true,
       "O and T on double-letter squares G7 and G9, the board's A plain, AT across again"},
      {Board().lay("G8", "AT"), "OEXXXXX", {7, 7, 'D', "TOE", 3 + 2, 2}, true, "down from the board's T"},
      {Board().lay("G8", "AT"), "ATXXXXX", {4, 7, 'A', "AT", 0, 0}, false,
       "AT just before the board's AT: the run in the line is ATAT"},
  };
  for (const auto& c : cases) {
    const std::set<Play> plays = generated(graph, c.board.cells, c.rack);
    if (c.found) {
      EXPECT_TRUE(plays.count(c.play)) << c.why;
      continue;
    }
    for (const Play& p : plays) {
      EXPECT_FALSE(std::get<0>(p) == std::get<0>(c.play) && std::get<1>(p) == std::get<1>(c.play) &&
                   std::get<2>(p) == std::get<2>(c.play) && std::get<3>(p) == std::get<3>(c.play))
          << c.why;
    }
  }
}

TEST(MoveGenerator, SevenTilesScoreFiftyMoreAndTheLastWordPremiumSetsTheFactor) {
  const WordGraph graph = graph_of({"ATONERS", "NOTE", "TO"});
  // ATONERS Across from H8 covers H8 (4) and L8 (2): (1+1+1+1+1x2+1+1) x 2,
  // and 50 more for all seven tiles.
  EXPECT_TRUE(generated(graph, Board().cells, "ATONERS").count({7, 7, 'A', "ATONERS", 8 * 2 + 50, 7}));
  // Across row 5 from E5 to K5 through the N of NOTE: two double-word
  // squares double the word once; six tiles, no bonus; NOTE counts again.
  Board board;
  board.lay("H5", "NOTE", 'D');
  EXPECT_TRUE(generated(graph, board.cells, "ATOERSX").count({4, 4, 'A', "ATONERS", 7 * 2 + 4, 6}));
}

TEST(MoveGenerator, ARackRunShortPlaysWhatItHolds) {
  const WordGraph graph = graph_of({"ATONERS", "TO"});
  EXPECT_EQ(generated(graph, Board().cells, "T0O0000"),
            (std::set<Play>{{6, 7, 'A', "TO", 4, 2}, {7, 7, 'A', "TO", 4, 2}, {7, 6, 'D', "TO", 4, 2},
                            {7, 7, 'D', "TO", 4, 2}}));
  EXPECT_TRUE(generated(graph, Board().cells, "0000000").empty());
  EXPECT_FALSE(best_move(graph, Board().cells, "0000000").has_value());
}

TEST(MoveGenerator, ABoardLetterWhoseRunAcrossIsNoWordStopsEveryPlayThroughIt) {
  // XQ lies Down on H7 and H8. QI Across from H8 forms XQ again through the
  // Q: refused while XQ is no word, accepted (and XQ scored) once it is one.
  Board board;
  board.lay("H7", "XQ", 'D');
  const Play qi{7, 7, 'A', "QI", 10 + 1 + 8 + 10, 1};
  EXPECT_FALSE(generated(graph_of({"QI"}), board.cells, "IXXXXXX").count(qi));
  EXPECT_TRUE(generated(graph_of({"QI", "XQ"}), board.cells, "IXXXXXX").count(qi));
}

TEST(MoveGenerator, TheBestPlayIsFoundWhateverTheWholeRackSpells) {
  // The best play alone passes over every anchor, left part and tile that
  // cannot score enough; a play of all seven tiles on empty squares alone is
  // looked for only when the rack spells a word. Each case is checked
  // against the first of all plays in the robot's order.
  Board through_s;  // AS Down on H7 and H8: TREASONS Across row 8 through its S
  through_s.lay("H7", "AS", 'D');
  Board beside_as;  // AS Across on H8: seven tiles Across row 9 below it form AT and SO
  beside_as.lay("H8", "AS");
  const struct {
    std::vector<std::string> words;
    Board board;
    const char* rack;
    const char* best;  // the word of the best play, when the case is about it
    bool seven_tiles;
    const char* why;
  } cases[] = {
      {{"ATONERS", "NOTE", "TO"}, Board(), "ATONERS", "ATONERS", true, "the rack spells a word on the first play"},
      {{"AS", "TREASONS", "ONS", "TREAT"}, through_s, "TREAONS", "TREASONS", true,
       "the rack spells no word, but with the board's S it does"},
      {{"AS", "AT", "SO", "TOASTER", "ROT", "STARE"}, beside_as, "TOASTER", "TOASTER", true,
       "seven tiles spell a word beside the board's letters, forming cross-words"},
      {{"AS", "AT", "SO", "ROT", "STARE", "TREASONS"}, beside_as, "TOASTER", nullptr, false,
       "no word takes the whole rack: the best of the shorter plays"},
  };
  for (const auto& c : cases) {
    const WordGraph graph = graph_of(c.words);
    std::vector<Move> moves;
    all_moves(graph, c.board.cells, c.rack, moves);
    ASSERT_FALSE(moves.empty()) << c.why;
    const Move first = *std::min_element(moves.begin(), moves.end(), move_before);
    const std::optional<Move> best = best_move(graph, c.board.cells, c.rack);
    ASSERT_TRUE(best.has_value()) << c.why;
    EXPECT_EQ(play_of(*best), play_of(first)) << c.why << ": " << describe(play_of(*best));
    if (c.best != nullptr) {
      EXPECT_STREQ(best->word, c.best) << c.why;
    }
    EXPECT_EQ(best->tiles_used == 7, c.seven_tiles) << c.why;
  }
}

TEST(MoveGenerator, ARackWithMoreWordStartsThanTheGeneratorKeepsStillFindsEveryPlay) {
  // Every order of ABCDEFG is a word: the rack lays thousands of word starts
  // on the six squares before an anchor, more than the generator keeps for
  // all anchors, so it walks them at each anchor instead. With the board's
  // X on H8 and XA to XG words, the plays are the seven-letter words Across
  // row 9 over H9 and Down column I over I8, at each of their seven squares.
  std::vector<std::string> words;
  std::string letters = "ABCDEFG";
  do {
    words.push_back(letters);
  } while (std::next_permutation(letters.begin(), letters.end()));
  const std::size_t orders = words.size();
  for (char c = 'A'; c <= 'G'; ++c) words.push_back(std::string("X") + c);
  const WordGraph graph = graph_of(words);
  Board board;
  board.lay("H8", "X");
  const std::set<Play> plays = generated(graph, board.cells, "ABCDEFG");
  EXPECT_EQ(plays.size(), 2 * 7 * orders);
  for (const Play& p : plays) {
    const auto& [column, row, direction, word, points, tiles] = p;
    const bool across = direction == 'A' && row == 8 && column <= 7 && column + 7 > 7;
    const bool down = direction == 'D' && column == 8 && row <= 7 && row + 7 > 7;
    EXPECT_TRUE(across || down) << describe(p);
    EXPECT_EQ(tiles, 7) << describe(p);
  }
  std::vector<Move> moves;
  all_moves(graph, board.cells, "ABCDEFG", moves);
  const std::optional<Move> best = best_move(graph, board.cells, "ABCDEFG");
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(play_of(*best), play_of(*std::min_element(moves.begin(), moves.end(), move_before)));
}

TEST(BoardState, PlaysLaidOneByOneLeaveWhatTheBoardBuiltAfreshKnowsAndUndoTakesEachBack) {
  // Seeded games on the test list, each move a play chosen at random among
  // all of them (so words run every way, through and beside others): after
  // every play the kept state equals one built from the board's cells (and
  // gives the same plays, all of them and the best), and its cells are
  // those the rules lay. Taking the plays back one by one passes through
  // every state again.
  const auto list = files::read_all(kTestData + "robot_words.txt");
  ASSERT_TRUE(list);
  const WordGraph graph = build_word_graph(*list);
  int plays_laid = 0;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::string bag;
    for (int i = 0; i < 26; ++i) bag.append(static_cast<std::size_t>(kNewBag[i]), static_cast<char>('A' + i));
    std::shuffle(bag.begin(), bag.end(), random);
    char rack[8] = "0000000";
    BoardState state(graph);
    std::vector<BoardState> before;
    std::vector<Move> moves;
    for (int turn = 0; turn < 60; ++turn) {
      for (char& tile : rack) {
        if (tile == '0' && !bag.empty()) {
          tile = bag.back();
          bag.pop_back();
        }
      }
      all_moves(state, rack, moves);
      // The plays of the kept state are those of the same board read afresh.
      std::set<Play> from_kept;
      for (const Move& m : moves) from_kept.insert(play_of(m));
      ASSERT_EQ(from_kept, generated(graph, state.cells(), rack)) << "seed " << seed << ", turn " << turn;
      const std::optional<Move> best = best_move(state, rack);
      const std::optional<Move> best_afresh = best_move(graph, state.cells(), rack);
      ASSERT_EQ(best.has_value(), best_afresh.has_value());
      if (best) {
        EXPECT_EQ(play_of(*best), play_of(*best_afresh)) << "seed " << seed << ", turn " << turn;
      }
      if (moves.empty()) break;
      std::sort(moves.begin(), moves.end(), move_before);
      const Move move = moves[random() % moves.size()];
      const PlayScore rules = score_play(state.cells(), rack, move.word, move.column, move.row, move.direction);
      ASSERT_EQ(rules.refusal, Refusal::none);
      // The tiles it takes are the rack's less what the rules leave on it.
      char taken[8];
      ASSERT_EQ(tiles_of(state, move, taken), move.tiles_used);
      std::string had, kept = taken;
      for (int i = 0; i < 7; ++i) {
        if (rack[i] != '0') had += rack[i];
        if (rules.rack_after[i] != '0') kept += rules.rack_after[i];
      }
      std::sort(had.begin(), had.end());
      std::sort(kept.begin(), kept.end());
      ASSERT_EQ(had, kept);
      before.push_back(state);
      char laid[8];
      ASSERT_TRUE(state.apply(move, laid));
      ++plays_laid;
      ASSERT_STREQ(state.cells(), rules.board_after) << "seed " << seed << ", turn " << turn;
      ASSERT_STREQ(laid, taken);
      EXPECT_TRUE(state == BoardState(graph, state.cells())) << "seed " << seed << ", turn " << turn;
      std::memcpy(rack, rules.rack_after, 7);
    }
    while (!before.empty()) {
      state.undo();
      EXPECT_TRUE(state == before.back()) << "seed " << seed << ", undone to depth " << before.size() - 1;
      EXPECT_EQ(state.depth(), static_cast<int>(before.size()) - 1);
      before.pop_back();
    }
    EXPECT_TRUE(state == BoardState(graph));
  }
  EXPECT_GE(plays_laid, 30);
}

TEST(BoardState, TheBestPlayLaidOnEverySavedPositionLeavesTheFreshBoardsKnowledge) {
  const auto list = files::read_all(kTestData + "robot_words.txt");
  const auto saved = files::read_all(kTestData + "robot_positions.txt");
  ASSERT_TRUE(list && saved);
  const WordGraph graph = build_word_graph(*list);
  std::vector<Position> positions;
  ASSERT_TRUE(read_positions(*saved, positions));
  for (std::size_t n = 0; n < positions.size(); ++n) {
    BoardState state(graph, positions[n].board);
    const std::optional<Move> best = best_move(state, positions[n].rack);
    if (!best) continue;
    ASSERT_TRUE(state.apply(*best));
    EXPECT_TRUE(state == BoardState(graph, state.cells())) << "position " << n + 1;
  }
}

TEST(BoardState, EveryRunTakenOffABoardOfOddCellsAndLaidAgainLeavesWhatTheBoardBuiltAfreshKnows) {
  // Boards as a record may hold them beyond the door's own plays: cells
  // above the digits that are no capital (letters no word holds, which stop
  // every word through them), cells below the digits that are no premium,
  // runs against the board's edges and across its whole width, words laid
  // over one another. Each run of capitals, in either direction, is taken
  // off and laid again with apply(): the squares apply() works out one by
  // one must be those a board built from its cells works out line by line.
  const auto list = files::read_all(kTestData + "robot_words.txt");
  ASSERT_TRUE(list);
  const WordGraph graph = build_word_graph(*list);
  const std::vector<std::string> words = words_of(*list);
  const char odd[] = {'a', 'z', ':', '[', '~', '\xe9'};
  const char plain[] = {'0', '1', ' ', '9'};
  int runs_laid = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    Board board;
    for (int i = 0; i < 14; ++i) {
      const std::string& word = words[random() % words.size()];
      const char direction = random() % 2 ? 'A' : 'D';
      const int along = static_cast<int>(random() % (kSide - word.size() + 1));
      // Every fourth word lies on an edge, from its first or last square.
      const int across = i % 4 == 0 ? (random() % 2 ? 0 : kSide - 1) : static_cast<int>(random() % kSide);
      const int column = direction == 'A' ? along : across;
      const int row = direction == 'A' ? across : along;
      for (std::size_t j = 0; j < word.size(); ++j) {
        board.cells[letter_cell(column, row, direction, static_cast<int>(j))] = word[j];
      }
    }
    if (seed % 3 == 0) {
      // A whole row of letters, and so a run across from edge to edge.
      for (int column = 0; column < kSide; ++column) board.cells[cell_of(column, 3)] = "STAR"[column % 4];
    }
    for (int i = 0; i < 8; ++i) {
      const int cell = static_cast<int>(random() % kBoardCells);
      board.cells[cell] = holds_letter(board.cells[cell]) ? odd[random() % sizeof odd] : plain[random() % sizeof plain];
    }
    for (char direction : {'A', 'D'}) {
      for (int line = 0; line < kSide; ++line) {
        for (int pos = 0; pos < kSide;) {
          auto cell_at = [&](int p) { return direction == 'A' ? cell_of(p, line) : cell_of(line, p); };
          const auto capital = [&](int p) { return board.cells[cell_at(p)] >= 'A' && board.cells[cell_at(p)] <= 'Z'; };
          if (!capital(pos)) {
            ++pos;
            continue;
          }
          Move move;
          move.column = direction == 'A' ? pos : line;
          move.row = direction == 'A' ? line : pos;
          move.direction = direction;
          Board without = board;
          for (int i = 0; pos < kSide && capital(pos); ++pos, ++i) {
            move.word[i] = board.cells[cell_at(pos)];
            without.cells[cell_at(pos)] = kNewBoard[cell_at(pos)];
          }
          BoardState state(graph, without.cells);
          ASSERT_TRUE(state.apply(move)) << "seed " << seed << " " << move.word;
          ++runs_laid;
          EXPECT_TRUE(state == BoardState(graph, board.cells))
              << "seed " << seed << ", " << move.word << " " << direction << " at column " << move.column + 1
              << ", row " << move.row + 1;
        }
      }
    }
  }
  EXPECT_GE(runs_laid, 200);
}

TEST(BoardState, APlayThatDoesNotLieOnTheBoardChangesNothing) {
  const WordGraph graph = graph_of({"CAT", "AT"});
  Board board;
  board.lay("G8", "CAT");
  const struct {
    Move move;
    const char* why;
  } cases[] = {
      {{13, 7, 'A', "CAT", 0, 0}, "runs off the board"},
      {{6, 7, 'D', "AT", 0, 0}, "A on the board's C"},
      {{6, 7, 'X', "CAT", 0, 0}, "no direction"},
      {{6, 7, 'A', "", 0, 0}, "no word"},
      {{6, 8, 'A', "cat", 0, 0}, "no capitals"},
  };
  for (const auto& c : cases) {
    BoardState state(graph, board.cells);
    EXPECT_FALSE(state.apply(c.move)) << c.why;
    EXPECT_TRUE(state == BoardState(graph, board.cells)) << c.why;
    EXPECT_EQ(state.depth(), 0) << c.why;
  }
}

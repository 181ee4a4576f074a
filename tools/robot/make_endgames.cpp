// Makes the saved endgames of the endgame search's test: games of two
// strong robots on a word list, seeds 1 on, each taken at the first move
// after the bag ran out, with both racks cut to their first 1 to 3 tiles
// (so that the test's exhaustive search stays quick) and the out and
// absent marks varied. Each is solved by the endgame search with no budget limit (the
// answer must be exact) and written with its value and its best line, the
// search asked again at every step of the line. Deterministic.
//
//   make_endgames WORD-LIST COUNT > endgames.txt
//
// A line of the file: the 225 board cells, the mover's rack and the
// other's (7 positions, '0' empty), the marks (two of Y, A or N, the
// mover's first: Y has answered no, A has not moved for more than three
// days, N neither), the value (the mover's spread from here on, end adjustments
// included), then the line's moves, each "no" (the end question answered
// no, which for an absent player is staying away) or square, direction and
// word ("H8A:WORD", column letter, row).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "robot/endgame_search.h"
#include "robot/match.h"
#include "robot/word_graph.h"
#include "rules/bag.h"
#include "store/record.h"

namespace {

std::string move_text(const Move& m) {
  return std::string(1, static_cast<char>('A' + m.column)) + std::to_string(m.row + 1) + m.direction + ":" + m.word;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_endgames WORD-LIST COUNT\n");
    return 2;
  }
  const auto text = files::read_all(argv[1]);
  if (!text) {
    std::fprintf(stderr, "make_endgames: cannot read %s\n", argv[1]);
    return 1;
  }
  const int count = std::atoi(argv[2]);
  const WordGraph graph = build_word_graph(*text);
  std::printf("# Made by tools/robot/make_endgames %s %d: board, racks (mover first), marks, value, best line\n",
              argv[1], count);
  const auto found = [&](std::string_view word) { return graph.contains(word); };
  int made = 0;
  for (std::uint32_t seed = 1; made < count && seed < 10000; ++seed) {
    bool taken = false;
    EndgameState state;
    const Decide decide = [&](const GameRecord& game, int slot, std::uint16_t today, Strength strength,
                              Random& choices) {
      if (!taken && tiles_in_bag(game) == 0) {
        taken = true;
        std::memcpy(state.board, game.board, sizeof state.board);
        const int tiles[2] = {1 + made % 3, 1 + (made / 3) % 3};
        for (int side = 0; side < 2; ++side) {
          const char* rack = game.slots[side == 0 ? slot - 1 : 2 - slot].rack;
          int kept = 0;
          for (int i = 0; i < 7; ++i) {
            const bool keep = rack[i] != '0' && kept < tiles[side];
            state.racks[side][i] = keep ? rack[i] : '0';
            kept += keep ? 1 : 0;
          }
        }
        state.out[0] = made % 5 == 3;
        state.out[1] = made % 4 == 2;
        state.absent[0] = made % 6 == 4;
        state.absent[1] = made % 4 == 1;
      }
      return decide_turn(game, slot, today, strength, graph, found, choices);
    };
    play_robot_game(graph, {Strength::strong, Strength::strong}, seed, nullptr, nullptr, nullptr, decide);
    if (!taken) continue;
    const EndgameAnswer answer = search_endgame(graph, state, nullptr, 1 << 30);
    if (!answer.exact) continue;
    std::string line;
    EndgameState at = state;
    bool over = false;
    while (!over) {
      const EndgameAnswer step = search_endgame(graph, at, nullptr, 1 << 30);
      if (step.stop) {
        line += " no";
        over = at.counts_out(1);
        if (!over) at = after_stop(at);
      } else {
        line += " " + move_text(step.move);
        at = after_play(at, step.move);
      }
    }
    const auto mark = [&](int side) { return state.out[side] ? 'Y' : state.absent[side] ? 'A' : 'N'; };
    std::printf("%.225s %.7s %.7s %c%c %d%s\n", state.board, state.racks[0], state.racks[1], mark(0), mark(1),
                answer.value, line.c_str());
    ++made;
  }
  return made == count ? 0 : 1;
}

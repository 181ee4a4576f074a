// Makes saved positions for the move generator's tests and benchmark: games
// of two to four strong robots (each always taking a highest-scoring play)
// on a word list, seeds 1 on, and of each game the opening, then every
// `every`-th new board to the end, where the bag is empty and racks run
// short. A board seen again (robots exchanging on a board nobody can play
// on) is not taken twice. Deterministic: the same arguments write the same
// file.
//
//   robot_positions WORD-LIST GAMES EVERY > positions.txt
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "robot/match.h"
#include "robot/positions.h"
#include "robot/word_graph.h"
#include "store/record.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: robot_positions WORD-LIST GAMES EVERY\n");
    return 2;
  }
  auto text = files::read_all(argv[1]);
  if (!text) {
    std::fprintf(stderr, "robot_positions: cannot read %s\n", argv[1]);
    return 1;
  }
  const int games = std::atoi(argv[2]);
  const int every = std::max(1, std::atoi(argv[3]));
  const WordGraph graph = build_word_graph(*text);
  std::printf("# Made by tools/robot/robot_positions %s %d %d: greedy self-play, %zu words\n", argv[1], games,
              every, graph.word_count());
  for (int game = 0; game < games; ++game) {
    const std::vector<Strength> players(static_cast<std::size_t>(2 + game % 3), Strength::strong);
    int boards = 0;
    std::string last_board;
    play_robot_game(graph, players, static_cast<std::uint32_t>(game + 1), [&](const char* board, const char* rack) {
      if (last_board == std::string_view(board, kBoardCells)) return;
      last_board.assign(board, kBoardCells);
      if (boards++ % every == 0) std::printf("%s\n", position_line(board, rack).c_str());
    });
  }
  return 0;
}

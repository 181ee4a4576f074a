// Robot against robot: the figures of the three strengths. Plays seeded
// games between each pair of strengths on a word list (the sample English
// list unless one is named; the medium and weak robots play from its common
// words, LIST.common, when that lies beside it) and prints who won how
// often and the points each strength made per move. The games are the same
// on every run.
//
//   robot_match [word-list [games]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "robot/match.h"
#include "robot/word_graph.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  const std::string list = argc > 1 ? argv[1] : VORMELIN_DATA_DIR "/english.dic";
  const int games = argc > 2 ? std::atoi(argv[2]) : 200;
  auto text = files::read_all(list);
  if (!text) {
    std::fprintf(stderr, "robot_match: cannot read %s\n", list.c_str());
    return 1;
  }
  const WordGraph graph = build_word_graph(*text);
  const auto common_text = files::read_all(common_words_name(list));
  const WordGraph common = build_word_graph(common_text.value_or(""));
  const WordGraph* common_words = common_text ? &common : nullptr;
  std::printf("%d games per pair on %s (%zu words, %zu common)\n\n", games, list.c_str(), graph.word_count(),
              common.word_count());
  std::printf("%-16s %8s %8s %6s %10s %10s %10s %10s %9s\n", "pair", "wins", "losses", "ties", "pts/move",
              "pts/move", "pts/play", "pts/play", "unfinished");
  const struct {
    Strength first, second;
  } pairs[] = {{Strength::strong, Strength::medium}, {Strength::medium, Strength::weak},
               {Strength::strong, Strength::weak}};
  for (const auto& pair : pairs) {
    const MatchFigures f = play_robot_match(graph, pair.first, pair.second, games, 1, common_words);
    const std::string name = std::string(strength_name(pair.first)) + "-" + strength_name(pair.second);
    std::printf("%-16s %7.1f%% %7.1f%% %6d %10.2f %10.2f %10.2f %10.2f %9d\n", name.c_str(), 100.0 * f.win_share(0),
                100.0 * f.win_share(1), f.games - f.wins[0] - f.wins[1], f.points_per_move(0), f.points_per_move(1),
                f.points_per_play(0), f.points_per_play(1), f.unfinished);
  }
  return 0;
}

// The robot's word graph cache as any file a sysop (or a damaged disk) may
// leave beside a word list, its nodes and its long-word filter made up and
// its hashes made to match so the graph is used:
// loading it and searching a board with it never reads outside the graph,
// and whatever plays such a graph yields, the door's own rules still judge
// each one.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "robot/move_gen.h"
#include "robot/word_graph.h"
#include "rules/placement.h"
#include "store/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  const auto pieces = fuzz::unpack(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  const std::string list = pieces.size() > 0 ? std::string(pieces[0].bytes) : "CAT\nDOG\n";
  std::string nodes = pieces.size() > 1 ? std::string(pieces[1].bytes) : std::string();
  nodes.resize(nodes.size() / 4 * 4);
  if (nodes.empty()) nodes.assign(4, '\0');
  const std::uint32_t root = pieces.size() > 2 ? pieces[2].tag : 0;
  // The filter's bits as they come (zeros after them), or one that lets
  // every set of letters through.
  const std::string_view filter = pieces.size() > 3 ? pieces[3].bytes : std::string_view();
  fuzz::write_file("LIST.DIC", list);
  const auto modified = files::modified("LIST.DIC");
  if (!modified) return 0;
  fuzz::write_file("LIST.DIC.GRAPH",
                   word_graph_cache_of_nodes(nodes, root % static_cast<std::uint32_t>(nodes.size() / 4), 1, list,
                                             *modified, filter));
  std::string why;
  const auto graph = load_word_graph("LIST.DIC", &why);
  if (!graph) return 0;
  graph->contains("CAT");
  graph->contains("ZZZZZZZZZZZZZZZ");

  // A board with a word on it, a full rack: every play found is judged by
  // the rules, which must agree it fits the board (its words need not be
  // real: a made-up graph may hold anything).
  GameRecord g = new_game_record("A", 'y', 2, 2, 1, 100);
  std::memcpy(g.board + 7 * 15 + 5, "CAT", 3);
  const char rack[8] = "AEIOTRS";
  std::vector<Move> moves;
  all_moves(*graph, g.board, rack, moves);
  for (const Move& m : moves) {
    fuzz::check(fits(m.column, m.row, m.direction, static_cast<int>(std::strlen(m.word))), "a play off the board");
    const PlayScore play = score_play(g.board, rack, m.word, m.column, m.row, m.direction);
    fuzz::check(play.refusal == Refusal::none, "a play the rules refuse, by their board checks");
    fuzz::check(play.points == m.points, "a play scored otherwise than by the rules");
  }
  best_move(*graph, g.board, rack);
  return 0;
}

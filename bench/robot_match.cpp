// Robot against robot: the figures of the strengths. Plays seeded games on
// a word list (the sample English list unless one is named; the medium and
// weak robots play from its common words, LIST.common, when that lies
// beside it) and prints who won how often and the points each strength made
// per move. The games are the same on every run.
//
//   robot_match [word-list [games]]
//       weak, medium and strong against each other, `games` (200) a pair
//   robot_match expert [word-list [games-of-two [games-of-three [threads]]]]
//       the expert (with data/robot_leaves.txt) against strong: games of two
//       (1,000; the expert in slot 1 in every other game), then games of
//       three with two strong robots (300; the expert's seat going round),
//       spread over threads (8). Every decision is timed in the thread's own
//       CPU time, and so is one seed lookup (the door's bisection lookup
//       on the same list), in the same run, so the costs read as a ratio to
//       strong's decision and as a number of seed lookups.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "robot/leaves.h"
#include "robot/match.h"
#include "robot/word_graph.h"
#include "rules/bag.h"
#include "store/dictionary.h"
#include "store/record.h"

namespace {

double thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

int pairs_match(const WordGraph& graph, const std::string& list, int games) {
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

// The decisions of one strength: how many, their CPU time, the worst.
struct Costs {
  long count = 0;
  double total_ns = 0;
  double worst_ns = 0;
  long endgame = 0;  // decisions with the bag empty in a game of two
  double endgame_ns = 0;
  void add(double ns, bool in_endgame) {
    ++count;
    total_ns += ns;
    worst_ns = std::max(worst_ns, ns);
    if (in_endgame) {
      ++endgame;
      endgame_ns += ns;
    }
  }
  void add(const Costs& o) {
    count += o.count;
    total_ns += o.total_ns;
    worst_ns = std::max(worst_ns, o.worst_ns);
    endgame += o.endgame;
    endgame_ns += o.endgame_ns;
  }
  double mean_ns() const { return count ? total_ns / static_cast<double>(count) : 0; }
};

struct Tally {
  // Games of two: wins of the expert and of strong, ties.
  long wins[2] = {};
  long ties = 0;
  long spread = 0;  // the expert's grand score less strong's, added up
  long unfinished = 0;
  // Games of three: firsts of the expert, the first strong seat after it,
  // the second; games with no single winner.
  long firsts[3] = {};
  long no_winner = 0;
  Costs expert, strong;
};

// Plays games [begin, end) of one kind, every `step`-th, into `tally`.
void play_games(const WordGraph& graph, const LeaveTable& leaves, int players, long begin, long end, long step,
                std::uint32_t first_seed, Tally& tally) {
  const auto found = [&](std::string_view word) { return graph.contains(word); };
  for (long i = begin; i < end; i += step) {
    const int expert_seat = static_cast<int>(i % players);  // 0-based slot of the expert
    std::vector<Strength> seats(static_cast<std::size_t>(players), Strength::strong);
    seats[static_cast<std::size_t>(expert_seat)] = Strength::expert;
    const Decide decide = [&](const GameRecord& game, int slot, std::uint16_t today, Strength strength,
                              Random& choices) {
      const bool endgame = players == 2 && tiles_in_bag(game) == 0;
      const double t0 = thread_cpu_ns();
      const RobotTurn turn = decide_turn(game, slot, today, strength, graph, found, choices, nullptr, &leaves);
      const double ns = thread_cpu_ns() - t0;
      (strength == Strength::expert ? tally.expert : tally.strong).add(ns, endgame);
      return turn;
    };
    const MatchResult r = play_robot_game(graph, seats, first_seed + static_cast<std::uint32_t>(i), nullptr, nullptr,
                                          &leaves, decide);
    if (!r.finished) {
      ++tally.unfinished;
      std::fprintf(stderr, "robot_match: the game of %d with seed %u stopped at the day limit\n", players,
                   first_seed + static_cast<unsigned>(i));
    }
    const int winner = r.winner();  // slot 1 to players, or 0
    if (players == 2) {
      if (winner == 0) {
        ++tally.ties;
      } else {
        ++tally.wins[winner - 1 == expert_seat ? 0 : 1];
      }
      const int grand_expert = r.standing.entries[expert_seat].grand;
      const int grand_strong = r.standing.entries[1 - expert_seat].grand;
      tally.spread += grand_expert - grand_strong;
    } else if (winner == 0) {
      ++tally.no_winner;
    } else {
      // The expert is 0; the strong seats by their order after it.
      const int place = ((winner - 1) - expert_seat + players) % players;
      ++tally.firsts[place];
    }
  }
}

Tally play_parallel(const WordGraph& graph, const LeaveTable& leaves, int players, long games, int threads,
                    std::uint32_t first_seed) {
  std::vector<Tally> tallies(static_cast<std::size_t>(threads));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      play_games(graph, leaves, players, t, games, threads, first_seed, tallies[static_cast<std::size_t>(t)]);
    });
  }
  for (std::thread& w : workers) w.join();
  Tally all;
  for (const Tally& t : tallies) {
    for (int k = 0; k < 2; ++k) all.wins[k] += t.wins[k];
    for (int k = 0; k < 3; ++k) all.firsts[k] += t.firsts[k];
    all.ties += t.ties;
    all.spread += t.spread;
    all.unfinished += t.unfinished;
    all.no_winner += t.no_winner;
    all.expert.add(t.expert);
    all.strong.add(t.strong);
  }
  return all;
}

// One seed lookup's CPU time: the door's bisection lookup of words of the
// list, one after the other (from the list's own directory, as the door
// looks a list up in its directory).
double seed_lookup_ns(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  const std::string list = slash == std::string::npos ? path : path.substr(slash + 1);
  if (slash != std::string::npos && chdir(path.substr(0, slash).c_str()) != 0) return 0;
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string w = text.substr(at, end - at);
    if (!w.empty() && w.back() == '\r') w.pop_back();
    if (!w.empty()) words.push_back(w);
    at = end + 1;
  }
  std::mt19937 rng(26);
  std::vector<std::string> sample;
  while (sample.size() < 2000 && !words.empty()) sample.push_back(words[rng() % words.size()]);
  long missed = 0;
  const double t0 = thread_cpu_ns();
  for (const std::string& w : sample) missed += look_up(list, true, w.c_str()).outcome != LookupOutcome::found;
  const double ns = (thread_cpu_ns() - t0) / static_cast<double>(sample.size());
  if (missed != 0) std::fprintf(stderr, "robot_match: %ld of the sampled words were not found\n", missed);
  return ns;
}

int expert_match(const WordGraph& graph, const std::string& list, const std::string& text, long games2, long games3,
                 int threads) {
  std::string why;
  const std::optional<LeaveTable> leaves = load_leave_table(VORMELIN_DATA_DIR "/robot_leaves.txt", &why);
  if (!leaves) {
    std::fprintf(stderr, "robot_match: %s\n", why.c_str());
    return 1;
  }
  const double lookup_before = seed_lookup_ns(list, text);
  const Tally two = play_parallel(graph, *leaves, 2, games2, threads, 1);
  const Tally three = play_parallel(graph, *leaves, 3, games3, threads, 100001);
  const double lookup = (lookup_before + seed_lookup_ns(list, text)) / 2;

  std::printf("expert against strong on %s (%zu words), %d threads\n\n", list.c_str(), graph.word_count(), threads);
  std::printf("games of two: %ld\n", games2);
  std::printf("  expert wins %ld (%.1f %%), strong wins %ld (%.1f %%), ties %ld, unfinished %ld\n", two.wins[0],
              100.0 * static_cast<double>(two.wins[0]) / static_cast<double>(games2), two.wins[1],
              100.0 * static_cast<double>(two.wins[1]) / static_cast<double>(games2), two.ties, two.unfinished);
  std::printf("  the expert's mean spread: %+.1f points a game\n",
              static_cast<double>(two.spread) / static_cast<double>(games2));
  std::printf("games of three, the expert against two strong robots: %ld\n", games3);
  std::printf("  first: expert %ld, strong (next seat) %ld, strong (seat after) %ld, no single winner %ld, "
              "unfinished %ld\n",
              three.firsts[0], three.firsts[1], three.firsts[2], three.no_winner, three.unfinished);

  Costs expert = two.expert;
  expert.add(three.expert);
  Costs strong = two.strong;
  strong.add(three.strong);
  std::printf("\ndecision costs (thread CPU time), one seed lookup %.1f us:\n", lookup / 1000);
  std::printf("  strong: %ld decisions, mean %.1f us (%.2f lookups), worst %.1f us (%.1f lookups)\n", strong.count,
              strong.mean_ns() / 1000, strong.mean_ns() / lookup, strong.worst_ns / 1000, strong.worst_ns / lookup);
  std::printf("  expert: %ld decisions, mean %.1f us (%.2f lookups), worst %.1f us (%.1f lookups)\n", expert.count,
              expert.mean_ns() / 1000, expert.mean_ns() / lookup, expert.worst_ns / 1000, expert.worst_ns / lookup);
  std::printf("  expert's endgame searches: %ld, mean %.1f us\n", expert.endgame,
              expert.endgame ? expert.endgame_ns / static_cast<double>(expert.endgame) / 1000 : 0.0);
  std::printf("  expert mean / strong mean: %.1f\n", expert.mean_ns() / strong.mean_ns());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool expert = argc > 1 && std::string(argv[1]) == "expert";
  const int first = expert ? 2 : 1;
  const std::string list = argc > first ? argv[first] : VORMELIN_DATA_DIR "/english.dic";
  auto text = files::read_all(list);
  if (!text) {
    std::fprintf(stderr, "robot_match: cannot read %s\n", list.c_str());
    return 1;
  }
  const WordGraph graph = build_word_graph(*text);
  if (!expert) return pairs_match(graph, list, argc > 2 ? std::atoi(argv[2]) : 200);
  const long games2 = argc > 3 ? std::atol(argv[3]) : 1000;
  const long games3 = argc > 4 ? std::atol(argv[4]) : 300;
  const int threads = argc > 5 ? std::max(1, std::atoi(argv[5])) : 8;
  return expert_match(graph, list, *text, games2, games3, threads);
}

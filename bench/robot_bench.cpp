// Times the robot's engine on the 240,984-word list against one dictionary
// lookup of the door (look_up, by bisection) on the same list in the same
// run: all legal plays of a position and the highest-scoring play alone, on
// the positions saved in bench/robot_positions.txt (greedy self-play on this
// list), each from the board's cells (as a robot's move of the day starts)
// and from a board state kept with its cross-sets (as a search that lays
// plays on it meets them), and the making of that state from the cells;
// building the word graph from the list; loading it from its cache.
// At the end it prints each figure as a number of lookups, and the spread
// of the per-position times (mean, 99th percentile, worst).
//
// The list is made at start-up from /usr/share/dict/american-english-huge
// (Debian package wamerican-huge) as lookup_bench makes its largest one:
// words of 2 to 15 letters a to z, upper-cased, sorted, one per line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "huge_words.h"
#include "platform/files.h"
#include "robot/move_gen.h"
#include "robot/positions.h"
#include "robot/word_graph.h"
#include "store/dictionary.h"

namespace {

const char* kList = "W240984.DIC";

std::string list_text;
std::vector<std::string> sample_words;
std::vector<Position> positions;
std::map<std::string, double> times_ns;
const WordGraph* graph = nullptr;
std::vector<BoardState> states;  // one for each position, made once

bool make_list() {
  const std::vector<std::string> all = huge_words();
  if (all.empty()) return false;
  for (const auto& w : all) list_text += w + "\n";
  std::ofstream(kList, std::ios::binary) << list_text;
  std::mt19937 rng(26);
  while (sample_words.size() < 512) sample_words.push_back(all[rng() % all.size()]);
  return true;
}

void seed_lookup(benchmark::State& state) {
  std::size_t i = 0;
  long wrong = 0;
  for (auto _ : state) {
    wrong += look_up(kList, true, sample_words[i].c_str()).outcome != LookupOutcome::found;
    i = (i + 1) % sample_words.size();
  }
  if (wrong != 0) state.SkipWithError("a lookup missed a word of the list");
}

void all_plays(benchmark::State& state) {
  std::vector<Move> moves;
  std::size_t i = 0;
  double plays = 0;
  for (auto _ : state) {
    all_moves(*graph, positions[i].board, positions[i].rack, moves);
    plays += static_cast<double>(moves.size());
    i = (i + 1) % positions.size();
  }
  state.counters["plays"] = benchmark::Counter(plays, benchmark::Counter::kAvgIterations);
}

void top_play(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(best_move(*graph, positions[i].board, positions[i].rack));
    i = (i + 1) % positions.size();
  }
}

void all_plays_kept(benchmark::State& state) {
  std::vector<Move> moves;
  std::size_t i = 0;
  for (auto _ : state) {
    all_moves(states[i], positions[i].rack, moves);
    i = (i + 1) % positions.size();
  }
}

void top_play_kept(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(best_move(states[i], positions[i].rack));
    i = (i + 1) % positions.size();
  }
}

void board_state(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    BoardState made(*graph, positions[i].board);
    benchmark::DoNotOptimize(made);
    i = (i + 1) % positions.size();
  }
}

void build(benchmark::State& state) {
  std::size_t bytes = 0, words = 0;
  for (auto _ : state) {
    const WordGraph built = build_word_graph(list_text);
    bytes = built.size_bytes();
    words = built.word_count();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_word"] = static_cast<double>(bytes) / static_cast<double>(words);
}

void cache_load(benchmark::State& state) {
  for (auto _ : state) {
    auto loaded = load_word_graph(kList, nullptr);
    if (!loaded || !loaded->from_cache()) state.SkipWithError("the cache did not load");
    benchmark::DoNotOptimize(loaded);
  }
}

class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  CapturingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        // In nanoseconds, whatever unit the benchmark prints in.
        times_ns[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Each position timed on its own, in passes over all the positions (as the
// benchmark above runs them, so no position finds the caches warm from
// itself), the mean of its passes: the spread.
template <class Search>
std::vector<double> per_position_ns(Search search) {
  constexpr int kPasses = 20;
  std::vector<double> ns(positions.size(), 0.0);
  for (int pass = 0; pass < kPasses; ++pass) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      search(i);
      const auto end = std::chrono::steady_clock::now();
      ns[i] += std::chrono::duration<double, std::nano>(end - start).count() / kPasses;
    }
  }
  std::sort(ns.begin(), ns.end());
  return ns;
}

void print_spread(const char* what, const std::vector<double>& ns, double lookup) {
  double sum = 0;
  for (double v : ns) sum += v;
  const double mean = sum / static_cast<double>(ns.size());
  const double p99 = ns[static_cast<std::size_t>(0.99 * static_cast<double>(ns.size() - 1))];
  const double worst = ns.back();
  std::printf("  %-10s mean %7.1f us (%5.2f lookups)  99th %7.1f us (%5.2f)  worst %7.1f us (%5.2f)\n", what,
              mean / 1000, mean / lookup, p99 / 1000, p99 / lookup, worst / 1000, worst / lookup);
}

}  // namespace

int main(int argc, char** argv) {
  const auto saved = files::read_all(VORMELIN_BENCH_DIR "/robot_positions.txt");
  if (!saved || !read_positions(*saved, positions) || positions.empty()) {
    std::fprintf(stderr, "robot_bench needs its positions, %s\n", VORMELIN_BENCH_DIR "/robot_positions.txt");
    return 1;
  }
  char pattern[] = "/tmp/vormelin-robot-bench-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) return 1;
  const std::string dir = made;
  std::filesystem::current_path(dir);
  if (!make_list()) {
    std::fprintf(stderr, "robot_bench needs the word list %s (Debian package wamerican-huge)\n", kHugeWordsSource);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 1;
  }
  // The first load builds the graph and writes its cache.
  auto loaded = load_word_graph(kList, nullptr);
  if (!loaded) return 1;
  graph = &*loaded;
  for (const Position& p : positions) states.emplace_back(*graph, p.board);

  benchmark::RegisterBenchmark("seed_lookup", seed_lookup);
  benchmark::RegisterBenchmark("all_plays", all_plays);
  benchmark::RegisterBenchmark("top_play", top_play);
  benchmark::RegisterBenchmark("all_plays_kept", all_plays_kept);
  benchmark::RegisterBenchmark("top_play_kept", top_play_kept);
  benchmark::RegisterBenchmark("board_state", board_state);
  benchmark::RegisterBenchmark("build", build)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("cache_load", cache_load)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double lookup = times_ns.count("seed_lookup") ? times_ns["seed_lookup"] : 0;
  if (lookup > 0) {
    std::vector<Move> moves;
    double plays = 0;
    for (const Position& p : positions) {
      all_moves(*graph, p.board, p.rack, moves);
      plays += static_cast<double>(moves.size());
    }
    std::printf("\n%zu positions, %.1f plays each on average; graph %zu bytes, %.2f bytes per word, and its "
                "long-word filter %zu bytes (%.2f more)\n",
                positions.size(), plays / static_cast<double>(positions.size()), graph->size_bytes(),
                static_cast<double>(graph->size_bytes()) / static_cast<double>(graph->word_count()),
                graph->filter_bytes(),
                static_cast<double>(graph->filter_bytes()) / static_cast<double>(graph->word_count()));
    std::printf("one seed lookup: %.1f us; in lookups:\n", lookup / 1000);
    std::vector<Move> out;
    std::printf("from the board's cells:\n");
    print_spread("all plays", per_position_ns([&](std::size_t i) {
                   all_moves(*graph, positions[i].board, positions[i].rack, out);
                 }),
                 lookup);
    print_spread("top play", per_position_ns([&](std::size_t i) {
                   benchmark::DoNotOptimize(best_move(*graph, positions[i].board, positions[i].rack));
                 }),
                 lookup);
    std::printf("from a kept board state:\n");
    print_spread("all plays",
                 per_position_ns([&](std::size_t i) { all_moves(states[i], positions[i].rack, out); }), lookup);
    print_spread("top play", per_position_ns([&](std::size_t i) {
                   benchmark::DoNotOptimize(best_move(states[i], positions[i].rack));
                 }),
                 lookup);
    for (const char* name :
         {"all_plays", "top_play", "all_plays_kept", "top_play_kept", "board_state", "build", "cache_load"}) {
      if (times_ns.count(name)) {
        std::printf("  %-14s %10.1f us = %8.2f lookups\n", name, times_ns[name] / 1000, times_ns[name] / lookup);
      }
    }
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}

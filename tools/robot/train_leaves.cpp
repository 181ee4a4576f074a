// Learns the expert robot's leave table (src/robot/leaves.h) by self-play:
// seeded games between expert robots spread over threads, each round
// playing by the table the round before learned (the first by points alone,
// exchanging only when nothing can be played). Every decision of every
// player is one sample: the features of the tiles it kept, and as its
// target the points that player made with its next --horizon moves (2), or,
// when the game ends sooner, the points it made and its end adjustment (its
// unplayed tiles lost, or everyone's gained). The table is the ridge
// least-squares fit of those targets (Eigen's LDLT): what a leave is worth
// in the next moves' points. Each phase's values are written less its empty
// leave's value, which changes no choice between moves (they are made in
// one phase) and keeps the numbers readable.
//
// One round, of games played by points alone, made the strongest table
// here: later rounds learn from the expert's own games, in which bad leaves
// are rarer (it exchanges them), and adding the previous table's value at
// the horizon (--bootstrap, temporal-difference learning) let the values
// drift from round to round; both were measured weaker against strong.
//
// Games: 6 in 10 of two players, 3 of three, 1 of four; the seeds follow
// from --seed, so the same arguments write the same table. The games use
// the equity choice without the endgame search (which does not touch the
// leaves of games of two at the end, and would cost most of the time).
//
//   train_leaves WORD-LIST OUT [--rounds N] [--games N] [--threads N] [--seed N]
//                [--horizon N] [--bootstrap]
#include <CLI/CLI.hpp>
#include <Eigen/Dense>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "robot/leaves.h"
#include "robot/match.h"
#include "robot/robot.h"
#include "robot/word_graph.h"
#include "rules/rack.h"
#include "store/record.h"

namespace {

constexpr double kRidge = 5.0;

struct Step {
  int features[kMaxLeaveFeatures];
  int count = 0;
  int points = 0;
};

struct Sums {
  Eigen::MatrixXd xtx = Eigen::MatrixXd::Zero(kLeaveFeatures, kLeaveFeatures);
  Eigen::VectorXd xty = Eigen::VectorXd::Zero(kLeaveFeatures);
  long samples = 0;
  long games = 0;
  void add(const Step& s, double y) {
    for (int i = 0; i < s.count; ++i) {
      const int a = s.features[i];
      xty[a] += y;
      for (int j = 0; j < s.count; ++j) {
        const int b = s.features[j];
        if (b >= a) xtx(a, b) += 1;
      }
    }
    ++samples;
  }
};

double value_of(const std::vector<double>& w, const Step& s) {
  double v = 0;
  for (int i = 0; i < s.count; ++i) v += w[static_cast<std::size_t>(s.features[i])];
  return v;
}

int players_of_game(long g) {
  const long r = g % 10;
  return r < 6 ? 2 : r < 9 ? 3 : 4;
}

// One game's samples into `sums`.
void play_and_learn(const WordGraph& graph, const LeaveTable& table, std::uint32_t seed, int players, int horizon,
                    bool bootstrap, Sums& sums) {
  std::vector<Step> steps[4];
  const auto found = [&](std::string_view word) { return graph.contains(word); };
  const Decide decide = [&](const GameRecord& game, int slot, std::uint16_t, Strength, Random&) {
    const RobotTurn turn = decide_by_equity(game, slot, graph, found, table);
    char kept[8];
    std::memcpy(kept, game.slots[slot - 1].rack, sizeof kept);
    Step step;
    if (turn.kind == RobotTurn::play) {
      std::memcpy(kept, turn.verdict.play.rack_after, sizeof kept);
      step.points = turn.verdict.play.points;
    } else if (turn.kind == RobotTurn::exchange) {
      char taken[8];
      std::memcpy(taken, turn.exchange_tiles, sizeof taken);
      take_exchanged_tiles(kept, taken, static_cast<int>(std::strlen(taken)), [](char) {});
    }
    int counts[26] = {};
    for (int i = 0; i < 7; ++i) {
      if (kept[i] >= 'A' && kept[i] <= 'Z') ++counts[kept[i] - 'A'];
    }
    step.count = leave_features(counts, tiles_in_bag(game), step.features);
    steps[slot - 1].push_back(step);
    return turn;
  };
  const MatchResult result =
      play_robot_game(graph, std::vector<Strength>(static_cast<std::size_t>(players), Strength::expert), seed,
                      nullptr, nullptr, &table, decide);
  if (!result.finished) return;
  ++sums.games;
  for (int e = 0; e < result.standing.count; ++e) {
    const FinalEntry& entry = result.standing.entries[e];
    const std::vector<Step>& mine = steps[entry.slot - 1];
    const double adjustment = entry.grand - entry.net;
    const std::size_t h = static_cast<std::size_t>(horizon);
    for (std::size_t i = 0; i < mine.size(); ++i) {
      double y = 0;
      std::size_t j = i + 1;
      for (; j < mine.size() && j <= i + h; ++j) y += mine[j].points;
      if (j <= i + h) {
        y += adjustment;  // the game ended within the horizon
      } else if (bootstrap) {
        y += value_of(table.weights(), mine[i + h]);
      }
      sums.add(mine[i], y);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Learns the expert robot's leave table by self-play"};
  std::string list_path;
  std::string out_path;
  int rounds = 1;
  long games = 240000;
  int threads = 8;
  std::uint32_t seed = 1;
  app.add_option("word-list", list_path, "the word list the games are played with")->required();
  app.add_option("out", out_path, "the table file to write")->required();
  app.add_option("--rounds", rounds, "rounds of self-play, each by the table of the one before");
  app.add_option("--games", games, "games in each round");
  app.add_option("--threads", threads, "threads the games are spread over");
  app.add_option("--seed", seed, "the first seed: round r's game g has seed + 1000000 r + g");
  int horizon = 2;
  bool bootstrap = false;
  app.add_option("--horizon", horizon, "the later moves whose points a sample's target adds up")->check(CLI::Range(1, 20));
  app.add_flag("--bootstrap", bootstrap, "add the previous table's value of the leave at the horizon");
  CLI11_PARSE(app, argc, argv);

  const auto text = files::read_all(list_path);
  if (!text) {
    std::fprintf(stderr, "train_leaves: cannot read %s\n", list_path.c_str());
    return 1;
  }
  const WordGraph graph = build_word_graph(*text);
  const auto started = std::chrono::steady_clock::now();
  LeaveTable table;
  std::vector<double> absolute(kLeaveFeatures, 0.0);
  long samples = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<Sums> sums(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    const LeaveTable playing(absolute);
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (long g = t; g < games; g += threads) {
          play_and_learn(graph, playing, seed + 1000000u * static_cast<std::uint32_t>(round) + static_cast<std::uint32_t>(g),
                         players_of_game(g), horizon, bootstrap, sums[static_cast<std::size_t>(t)]);
        }
      });
    }
    for (std::thread& w : workers) w.join();
    Sums& all = sums[0];
    for (std::size_t t = 1; t < sums.size(); ++t) {
      all.xtx += sums[t].xtx;
      all.xty += sums[t].xty;
      all.samples += sums[t].samples;
      all.games += sums[t].games;
    }
    Eigen::MatrixXd a = all.xtx.selfadjointView<Eigen::Upper>();
    a.diagonal().array() += kRidge;
    const Eigen::VectorXd w = a.ldlt().solve(all.xty);
    for (int i = 0; i < kLeaveFeatures; ++i) absolute[static_cast<std::size_t>(i)] = w[i];
    samples = all.samples;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "round %d: %ld games, %ld samples, %.0f s so far\n", round + 1, all.games, all.samples,
                 seconds);
  }
  // Each phase less its empty leave's value.
  std::vector<double> written = absolute;
  for (int p = 0; p < kLeavePhases; ++p) {
    const std::size_t empty = static_cast<std::size_t>(p * kPhaseFeatures + kLeaveSingles + kLeavePairs);
    const double base = absolute[empty];
    for (int b = 0; b < kLeaveBalances; ++b) written[empty + static_cast<std::size_t>(b)] -= base;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string command = "tools/robot/train_leaves";
  for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
  char timing[160];
  std::snprintf(timing, sizeof timing, "%d rounds of %ld games on %d threads: %.0f s; %ld samples in the last round",
                rounds, games, threads, seconds, samples);
  const std::vector<std::string> notes = {
      "The expert robot's leave values, learned by self-play (tools/robot/train_leaves.cpp).",
      "Made by: " + command,
      std::string(timing),
      "Word list: " + std::to_string(graph.word_count()) + " words of 2 to 15 letters",
  };
  // Written under the name given (the door's own writer would make it upper case).
  const std::string bytes = leave_table_text(LeaveTable(written), notes);
  std::FILE* out = std::fopen(out_path.c_str(), "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "train_leaves: cannot write %s\n", out_path.c_str());
    return 1;
  }
  std::fprintf(stderr, "wrote %s (%d values) in %.0f s\n", out_path.c_str(), kLeaveFeatures, seconds);
  return 0;
}

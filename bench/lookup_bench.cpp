// Times dictionary lookups, bisection and scan, hits and misses, on word
// lists of about 10,000, 100,000 and 240,000 words, with the bytes each
// lookup reads; and times the floor of a file lookup on the same file: stat,
// open, one small read at each offset the bisection probed, close. At the end
// it prints the ratio of the bisection to that floor.
//
// The word lists are made at start-up from /usr/share/dict/american-english-huge
// (Debian package wamerican-huge) into a temporary directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "huge_words.h"
#include "play/lookup.h"
#include "store/dictionary.h"
#include "store/record.h"
#include "visit.h"

namespace {

// Each list gets this many hits and as many misses. The timed loops go round them with a modulo,
// so a run of more than 512 iterations meets the same words again.
constexpr int kQueries = 512;

// One word list file and the queries asked of it. `hit_probes[i]` belongs to `hits[i]` and
// `miss_probes[i]` to `misses[i]`, so neither pair may be reordered alone.
struct WordList {
  std::string name;  // file name in the temporary directory
  std::vector<std::string> hits;
  std::vector<std::string> misses;
  // The offsets the bisection probed for each hit and miss.
  std::vector<std::vector<std::int64_t>> hit_probes;
  std::vector<std::vector<std::int64_t>> miss_probes;
};

std::vector<WordList> lists;
// Real time of each benchmark under its registered name, such as "floor/10000/hit". The reporter
// fills it during the run and `main` reads it afterwards for the ratios.
std::map<std::string, double> times_ns;

// Hands out one shared `Visit`, pointed anew at the named list and mode on each call. A reference
// from an earlier call changes with it, so only one list and mode can be in use at a time.
Visit& visit_for(const std::string& name, char mode) {
  static Visit v;
  set_text(v.config.dictionaries[0].file_name, name);
  v.config.search_mode = mode;
  v.game.record.dictionary = 1;
  return v;
}

bool make_lists(const std::string& dir) {
  const std::vector<std::string> all = huge_words();
  if (all.empty()) return false;

  // The fixed seed makes the same queries come up on every run, as long as the source list stays
  // the same.
  std::mt19937 rng(26);
  for (std::size_t want : {std::size_t{10000}, std::size_t{100000}, all.size()}) {
    std::vector<std::string> words;
    // Takes words at even steps through the sorted list, so the sample stays sorted, as bisection
    // needs. With 240,984 words and 10,000 wanted, i = 1 gives index 24, i = 2 gives 48 and i =
    // 9,999 gives 240,959.
    for (std::size_t i = 0; i < want; ++i) words.push_back(all[i * all.size() / want]);
    WordList list;
    list.name = "W" + std::to_string(words.size()) + ".DIC";
    std::ofstream out(dir + "/" + list.name, std::ios::binary);
    for (const auto& w : words) out << w << '\n';
    out.close();
    const std::set<std::string> members(words.begin(), words.end());
    while (list.hits.size() < kQueries) list.hits.push_back(words[rng() % words.size()]);
    while (list.misses.size() < kQueries) {
      std::string w = words[rng() % words.size()];
      // A miss is a listed word with one letter redrawn, so it has the length and look of a real
      // word. The draw can give back the same letter or form another listed word, hence the check
      // against `members` before it is kept.
      w[rng() % w.size()] = static_cast<char>('A' + rng() % 26);
      if (!members.count(w)) list.misses.push_back(w);
    }
    lists.push_back(list);
  }
  return true;
}

// Runs each query once by bisection, untimed, and keeps the offsets it read for `floor` to replay.
void record_probes(WordList& list) {
  Visit& v = visit_for(list.name, 'Y');
  auto probes_of = [&](const std::string& w) {
    lookup_word(v, w.c_str());
    const LookupStats& s = last_lookup_stats();
    // The probe count can pass the room for offsets, so the copy stops at `kMaxProbeOffsets`.
    int n = std::min(s.probes, LookupStats::kMaxProbeOffsets);
    return std::vector<std::int64_t>(s.probe_offsets, s.probe_offsets + n);
  };
  for (const auto& w : list.hits) list.hit_probes.push_back(probes_of(w));
  for (const auto& w : list.misses) list.miss_probes.push_back(probes_of(w));
}

void lookups(benchmark::State& state, int list_index, char mode, bool hits) {
  const WordList& list = lists[static_cast<std::size_t>(list_index)];
  const auto& words = hits ? list.hits : list.misses;
  Visit& v = visit_for(list.name, mode);
  std::size_t i = 0;
  double bytes = 0, reads = 0, probes = 0;
  long wrong = 0;
  for (auto _ : state) {
    int r = lookup_word(v, words[i].c_str());
    // `lookup_word` returns 0 for a word it found. Wrong answers are only counted here and
    // reported after the loop.
    if ((r == 0) != hits) ++wrong;
    const LookupStats& s = last_lookup_stats();
    bytes += static_cast<double>(s.bytes_read);
    reads += static_cast<double>(s.reads);
    probes += s.probes;
    i = (i + 1) % words.size();
  }
  if (wrong != 0) state.SkipWithError("a lookup gave the wrong answer");
  // `kAvgIterations` divides the total by the iterations, so the counter shows a mean per lookup:
  // 2,048 bytes over 4 lookups prints as 512.
  state.counters["bytes_read"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  state.counters["reads"] = benchmark::Counter(reads, benchmark::Counter::kAvgIterations);
  state.counters["probes"] = benchmark::Counter(probes, benchmark::Counter::kAvgIterations);
}

// The least any lookup of this file by probes could cost.
void floor(benchmark::State& state, int list_index, bool hits) {
  const WordList& list = lists[static_cast<std::size_t>(list_index)];
  const auto& probes = hits ? list.hit_probes : list.miss_probes;
  std::size_t i = 0;
  char buffer[32];
  for (auto _ : state) {
    struct stat st{};
    ::stat(list.name.c_str(), &st);
    int fd = ::open(list.name.c_str(), O_RDONLY);
    for (std::int64_t offset : probes[i]) {
      // `DoNotOptimize` keeps the result of a read that nothing else uses.
      benchmark::DoNotOptimize(::pread(fd, buffer, sizeof buffer, static_cast<off_t>(offset)));
    }
    ::close(fd);
    benchmark::DoNotOptimize(st.st_size);
    i = (i + 1) % probes.size();
  }
}

class CapturingReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text, no colours: the figures are meant to be copied.
  CapturingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // Leaves out aggregate rows such as means and medians. With repetitions, the last one's time
      // stays in the map.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        times_ns[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/vormelin-bench-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) return 1;
  const std::string dir = made;
  if (!make_lists(dir)) {
    std::fprintf(stderr, "lookup_bench needs the word list %s (Debian package wamerican-huge)\n", kHugeWordsSource);
    std::filesystem::remove_all(dir);
    return 1;
  }
  // The lists are opened by bare file name, so this must come before any lookup or `floor` run.
  std::filesystem::current_path(dir);
  // Must come before the benchmarks run: `floor` takes its index modulo the number of probe lists,
  // which is zero until this is done.
  for (auto& list : lists) record_probes(list);

  for (std::size_t k = 0; k < lists.size(); ++k) {
    const int index = static_cast<int>(k);
    // Drops the leading W and the four characters of ".DIC": "W10000.DIC" has 10 characters, so 5
    // are kept, "10000".
    const std::string words = lists[k].name.substr(1, lists[k].name.size() - 5);
    for (bool hits : {true, false}) {
      const std::string kind = hits ? "hit" : "miss";
      // The lambdas capture by value because they run later, when these loop variables are gone.
      benchmark::RegisterBenchmark(("bisection/" + words + "/" + kind).c_str(),
                                   [=](benchmark::State& s) { lookups(s, index, 'Y', hits); });
      benchmark::RegisterBenchmark(("floor/" + words + "/" + kind).c_str(),
                                   [=](benchmark::State& s) { floor(s, index, hits); });
      benchmark::RegisterBenchmark(("scan/" + words + "/" + kind).c_str(),
                                   [=](benchmark::State& s) { lookups(s, index, 'N', hits); });
    }
  }
  benchmark::Initialize(&argc, argv);
  CapturingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nbisection / floor (stat, open, one small read per probe, close):\n");
  for (const auto& list : lists) {
    const std::string words = list.name.substr(1, list.name.size() - 5);
    for (const char* kind : {"hit", "miss"}) {
      auto b = times_ns.find("bisection/" + words + "/" + kind);
      auto f = times_ns.find("floor/" + words + "/" + kind);
      // A benchmark filter on the command line can leave either time out; such a pair is passed
      // over, as is a floor of zero, which would be divided by.
      if (b == times_ns.end() || f == times_ns.end() || f->second <= 0) continue;
      std::printf("  %7s words, %-4s  %8.0f ns / %8.0f ns = %.2f\n", words.c_str(), kind, b->second, f->second,
                  b->second / f->second);
    }
  }
  // Steps out of the temporary directory so that the process is not left in a deleted one.
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}

// Looking words up in the game's dictionary.
#pragma once

#include <cstdint>

struct Visit;

// 0 when the word is in the dictionary the current game uses; negative when
// the search stopped at a word that sorts after it, positive when it ran off
// the end. A dictionary that cannot be found shows "Unable To Find
// Dictionary", waits for a key and ends the visit.
int lookup_word(Visit& v, const char* word);

// What the most recent lookup cost: the reads it made from the dictionary
// file, the bytes they brought in, and the bisection's probes with their
// starting offsets (the first kMaxProbeOffsets of them). For the benchmark
// and the tests; the game itself never looks at it.
struct LookupStats {
  static constexpr int kMaxProbeOffsets = 64;
  long reads = 0;
  long bytes_read = 0;
  int probes = 0;
  std::int64_t probe_offsets[kMaxProbeOffsets] = {};
};
const LookupStats& last_lookup_stats();

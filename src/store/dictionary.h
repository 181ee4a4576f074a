// Word lists: looking a word up in a sorted plain-text list, one word per
// line, either by bisecting the file by byte position or by scanning it from
// the start. Each lookup opens the list, reads what it needs and closes it;
// nothing is kept between lookups, and nothing is shown to anyone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class LookupOutcome { found, not_found, missing };
struct LookupResult {
  LookupOutcome outcome = LookupOutcome::not_found;
  // The last comparison: 0 when found; negative when the search stopped at a
  // word that sorts after the looked-up one, positive when it ran off the end.
  int order = 0;
  // Why the list could not be used (missing).
  std::string reason;
};
// A word list is a file of the door's directory, named as on DOS (8.3, no
// folder): a name holding a path separator ("../o.dic", "/etc/passwd",
// "LISTS\\O.DIC") is never opened.
bool word_list_name_allowed(std::string_view file_name);
// Looks `word` (letters, any case) up in the list `file_name`, by bisection
// or by scan.
LookupResult look_up(std::string_view file_name, bool bisection, const char* word);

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

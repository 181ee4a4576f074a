/*
 * Values the tiles kept on a rack by adding weights from one flat table, and reads and writes that
 * table as checked text. A rack becomes letter counts, leave_features() turns the counts into
 * indices, and LeaveTable::value() adds the weights found there. Parser and writer both walk the
 * indices from 0 up and name them with leave_feature_name(), so lines in the file stand in memory
 * order. kIndex numbers pairs and balances for features and names alike, so a changed numbering
 * makes the parser refuse existing files at the first name that moved.
 */
#include "robot/leaves.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "robot/content_hash.h"
#include "rules/scoring.h"
#include "store/record.h"

namespace {

constexpr const char* kHeader = "VORMELIN LEAVES 1";
constexpr double kMostPoints = 1000.0;
// The largest file the loader reads: the table is about 45 KB.
constexpr std::size_t kMaxFileBytes = 1 << 20;

bool is_vowel(int letter) { return letter == 0 || letter == 4 || letter == 8 || letter == 14 || letter == 20; }

// Numbers follow the loops: AB is 0, AC 1, AZ 24, BC 25 and YZ 324; v0c0 is 0, v1c0 is 8 and v7c0
// is 35. A pair has the same number either way round. The diagonal of pair is not filled in, so
// ask only for two different letters.
struct Indices {
  int pair[26][26];
  int balance[8][8];
  Indices() {
    int n = 0;
    for (int a = 0; a < 26; ++a) {
      for (int b = a + 1; b < 26; ++b) {
        pair[a][b] = pair[b][a] = n++;
      }
    }
    n = 0;
    for (int v = 0; v <= 7; ++v) {
      for (int c = 0; c <= 7 - v; ++c) balance[v][c] = n++;
      // More than seven tiles have no balance. The -1 must not be added to an index.
      for (int c = 8 - v; c <= 7; ++c) balance[v][c] = -1;
    }
  }
};
const Indices kIndex;

// Sixteen digits and the closing zero fill the buffer. The parser compares this lower-case text as
// it stands, so a check written in capitals is refused.
std::string hex64(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// The next line of the text, without its line end; false at the end.
bool next_line(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  const std::size_t end = text.find('\n');
  line = text.substr(0, end);
  // Without a line feed the rest of the text is the last line. A line feed at the very end leaves
  // the text empty, so no extra empty line follows it.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// The line's words, split at blanks.
std::vector<std::string_view> words_of(std::string_view line) {
  // The words are views into the line's text and must not outlive it.
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Conversion stops at the first character that is no part of a number, so 12x converts to 12 but
// fails the test of end. An empty word, a leading plus sign or a number too large for an int fails
// as well.
bool whole_number(std::string_view word, int& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size();
}

// "tiles" or "values" with the game's 26 numbers.
bool game_line(std::string_view line, const char* name, const int (&expected)[26], std::string* why) {
  const std::vector<std::string_view> words = words_of(line);
  if (words.size() != 27 || words[0] != name) {
    *why = std::string("the line \"") + name + "\" with 26 numbers is missing";
    return false;
  }
  for (int i = 0; i < 26; ++i) {
    int n = 0;
    if (!whole_number(words[static_cast<std::size_t>(i) + 1], n)) {
      *why = std::string("the line \"") + name + "\" holds something that is not a whole number";
      return false;
    }
    if (n != expected[i]) {
      *why = std::string("the table was learned for other ") + (std::strcmp(name, "tiles") == 0 ? "tiles" : "letter values") +
             " (" + static_cast<char>('A' + i) + " " + std::to_string(n) + ", this game " +
             std::to_string(expected[i]) + ")";
      return false;
    }
  }
  return true;
}

struct GameFacts {
  int tiles[26];
  int values[26];
  GameFacts() {
    for (int i = 0; i < 26; ++i) {
      tiles[i] = kNewBag[i];
      values[i] = letter_value(static_cast<char>('A' + i));
    }
  }
};

std::string numbers_line(const char* name, const int (&numbers)[26]) {
  std::string line = name;
  for (int n : numbers) line += " " + std::to_string(n);
  return line + "\n";
}

}  // namespace

// Tested from the top down, so each test needs only its lower limit: 40 gives 0, 39 and 15 give 1,
// 14 and 1 give 2.
int leave_phase(int tiles_in_bag) {
  if (tiles_in_bag >= 40) return 0;
  if (tiles_in_bag >= 15) return 1;
  if (tiles_in_bag >= 1) return 2;
  return 3;
}

// Example: Q and U kept with 50 tiles in the bag are phase 0, so base is 0. The singles are 16 * 3
// = 48 and 20 * 3 = 60, the pair is 78 + 283 = 361, and one vowel with one consonant is 78 + 325 +
// 9 = 412. An empty leave still gives one feature, v0c0.
int leave_features(const int (&counts)[26], int tiles_in_bag, int* out) {
  const int base = leave_phase(tiles_in_bag) * kPhaseFeatures;
  int n = 0;
  int present[7];
  int kinds = 0;
  int vowels = 0;
  int consonants = 0;
  for (int letter = 0; letter < 26; ++letter) {
    const int c = counts[letter];
    if (c <= 0) continue;
    (is_vowel(letter) ? vowels : consonants) += c;
    // Stopping at seven singles keeps 22 places free for 21 pairs and the balance, so `out` needs
    // no more than kMaxLeaveFeatures places. Three or more of a letter share one feature.
    if (n < kMaxLeaveFeatures - 22) out[n++] = base + letter * 3 + (c >= 3 ? 2 : c - 1);
    if (kinds < 7) present[kinds++] = letter;
  }
  for (int i = 0; i < kinds; ++i) {
    for (int j = i + 1; j < kinds; ++j) out[n++] = base + kLeaveSingles + kIndex.pair[present[i]][present[j]];
  }
  // The test comes before the lookup because larger counts would meet a -1 or lie outside the 8 by
  // 8 array.
  if (vowels + consonants <= 7) out[n++] = base + kLeaveSingles + kLeavePairs + kIndex.balance[vowels][consonants];
  return n;
}

// The reverse of leave_features() within a phase: 13 is 4 * 3 + 1 and gives EE, 361 gives QU, 412
// gives v1c1. Pairs and balances are found by searching kIndex, which keeps the numbering in one
// place.
std::string leave_feature_name(int feature) {
  const int f = feature % kPhaseFeatures;
  if (f < kLeaveSingles) return std::string(static_cast<std::size_t>(f % 3 + 1), static_cast<char>('A' + f / 3));
  if (f < kLeaveSingles + kLeavePairs) {
    const int p = f - kLeaveSingles;
    for (int a = 0; a < 26; ++a) {
      for (int b = a + 1; b < 26; ++b) {
        if (kIndex.pair[a][b] == p) return std::string{static_cast<char>('A' + a), static_cast<char>('A' + b)};
      }
    }
  }
  const int b = f - kLeaveSingles - kLeavePairs;
  for (int v = 0; v <= 7; ++v) {
    for (int c = 0; c <= 7 - v; ++c) {
      if (kIndex.balance[v][c] == b) return "v" + std::to_string(v) + "c" + std::to_string(c);
    }
  }
  return "?";
}

// Both constructors give weights_ exactly kLeaveFeatures entries, so the indices written by
// leave_features() stay inside it.
double LeaveTable::value(const int (&counts)[26], int tiles_in_bag) const {
  int features[kMaxLeaveFeatures];
  const int n = leave_features(counts, tiles_in_bag, features);
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += weights_[static_cast<std::size_t>(features[i])];
  return sum;
}

double LeaveTable::value_of_rack(std::string_view rack, int tiles_in_bag) const {
  int counts[26] = {};
  for (char tile : rack) {
    if (tile >= 'A' && tile <= 'Z') ++counts[tile - 'A'];
  }
  return value(counts, tiles_in_bag);
}

std::optional<LeaveTable> parse_leave_table(std::string_view text, std::string* why) {
  std::string ignored;
  // With a string of its own to write to, the code below can set a reason without testing for
  // null.
  if (why == nullptr) why = &ignored;
  why->clear();
  static const GameFacts game;
  // `text` shrinks as lines are taken; `whole` keeps the start, from which the checked part is
  // measured.
  const std::string_view whole = text;
  std::string_view line;
  int line_number = 0;
  // Notes first, then the header.
  do {
    if (!next_line(text, line)) {
      *why = "it is empty or holds notes only";
      return std::nullopt;
    }
    ++line_number;
  } while (!line.empty() && line[0] == '#');
  if (line != kHeader) {
    *why = "it does not begin with \"" + std::string(kHeader) + "\"";
    return std::nullopt;
  }
  // A missing line is an empty one: game_line() then says which is missing.
  if (!next_line(text, line)) line = {};
  if (!game_line(line, "tiles", game.tiles, why)) return std::nullopt;
  if (!next_line(text, line)) line = {};
  if (!game_line(line, "values", game.values, why)) return std::nullopt;
  line_number += 2;
  std::vector<double> weights(kLeaveFeatures, 0.0);
  for (int feature = 0; feature < kLeaveFeatures; ++feature) {
    ++line_number;
    const std::string at = "line " + std::to_string(line_number) + ": ";
    if (!next_line(text, line)) {
      *why = "it ends before the value of " + std::to_string(feature / kPhaseFeatures + 1) + " " +
             leave_feature_name(feature);
      return std::nullopt;
    }
    const std::vector<std::string_view> words = words_of(line);
    const std::string name = leave_feature_name(feature);
    // Phase and name must be those of this very index, so a missing, repeated or moved line is
    // caught where it stands: index 439 must read "2 A".
    if (words.size() != 3 || words[0] != std::to_string(feature / kPhaseFeatures + 1) || words[1] != name) {
      *why = at + "expected the value of " + std::to_string(feature / kPhaseFeatures + 1) + " " + name;
      return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(words[2].data(), words[2].data() + words[2].size(), value);
    // from_chars also accepts words such as inf and nan, which isfinite() turns away.
    if (error != std::errc() || end != words[2].data() + words[2].size() || !std::isfinite(value) ||
        std::fabs(value) > kMostPoints) {
      *why = at + "the value of " + name + " is not a number of points from -1000 to 1000";
      return std::nullopt;
    }
    weights[static_cast<std::size_t>(feature)] = value;
  }
  // The bytes used so far, notes and the last feature's line end included. It must be taken before
  // the check line is read.
  const std::size_t checked = whole.size() - text.size();
  if (!next_line(text, line)) {
    *why = "its check line is missing";
    return std::nullopt;
  }
  const std::vector<std::string_view> words = words_of(line);
  if (words.size() != 2 || words[0] != "check" || words[1].size() != 16) {
    *why = "its check line is damaged";
    return std::nullopt;
  }
  // The check is over the text with CRs dropped: a copy with DOS line ends
  // is the same table.
  std::string body(whole.substr(0, checked));
  body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
  if (words[1] != hex64(content_hash(body))) {
    *why = "its check does not match its contents (the file is damaged)";
    return std::nullopt;
  }
  // Blank lines may follow the check line, but no words.
  while (next_line(text, line)) {
    if (!words_of(line).empty()) {
      *why = "it goes on after its check line";
      return std::nullopt;
    }
  }
  return LeaveTable(std::move(weights));
}

std::string leave_table_text(const LeaveTable& table, const std::vector<std::string>& notes) {
  static const GameFacts game;
  std::string text;
  for (const std::string& note : notes) text += "# " + note + "\n";
  text += std::string(kHeader) + "\n";
  text += numbers_line("tiles", game.tiles);
  text += numbers_line("values", game.values);
  for (int feature = 0; feature < kLeaveFeatures; ++feature) {
    char value[32];
    // Three decimals are kept, so a table read back can differ from the one in memory by up to
    // about half a thousandth per weight.
    std::snprintf(value, sizeof value, "%.3f", table.weights()[static_cast<std::size_t>(feature)]);
    // "-0.000" reads back as 0 either way; keep the file tidy.
    if (std::strcmp(value, "-0.000") == 0) std::strcpy(value, "0.000");
    text += std::to_string(feature / kPhaseFeatures + 1) + " " + leave_feature_name(feature) + " " + value + "\n";
  }
  // The right side is worked out before anything is appended, so the hash covers just the text
  // above the check line, as the parser expects.
  text += "check " + hex64(content_hash(text)) + "\n";
  return text;
}

std::optional<LeaveTable> load_leave_table(std::string_view path, std::string* why) {
  std::string reason;
  // The limit passed is one byte above the largest size accepted, so a file of exactly
  // kMaxFileBytes still passes the size test below.
  const std::optional<std::string> text = files::read_all(path, kMaxFileBytes + 1, &reason);
  if (!text) {
    if (why) *why = reason.empty() ? std::string(path) + " is not there" : reason;
    return std::nullopt;
  }
  if (text->size() > kMaxFileBytes) {
    if (why) *why = std::string(path) + " is too large to be a leave table";
    return std::nullopt;
  }
  std::optional<LeaveTable> table = parse_leave_table(*text, &reason);
  if (!table && why) *why = std::string(path) + ": " + reason;
  return table;
}

/*
 * Turns plain word lists into a sorted dictionary and checks dictionaries that already exist. Text
 * goes through lines_of(), whose views point into the caller's buffer, and words are copied only
 * once they are kept or reported. compare_words() is the one ordering rule: sorting, exclusion and
 * the order check all depend on it, so a change there changes all three. The making side filters,
 * upper-cases, sorts, removes duplicates and then subtracts exclusions, in that order. The
 * checking side changes nothing and gathers Problem records that own their strings.
 */
#include "word_list.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace word_list {

namespace {

// Plain ASCII arithmetic, independent of locale: 'a' (97) becomes 'A' (65), while bytes above 127
// pass through unchanged.
unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits text into lines, dropping the CR of a CR LF end. A last line without
// a line end still counts; the empty piece after a final LF does not.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Text ending in LF leaves start equal to the size, so no empty piece is added; "a\n\nb\n" gives
  // "a", "" and "b". Blank lines inside the text stay, which keeps line numbers right.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // For a last line without LF, end is the text size, so start passes it and the loop stops.
    start = end + 1;
  }
  return lines;
}

std::string upper(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
  return out;
}

// The comparator for the sorts and for set_difference; those calls must share it, because
// set_difference relies on both ranges having this same order.
bool before(const std::string& a, const std::string& b) { return compare_words(a, b) < 0; }

// Accepted words without A, E, I, O, U or Y, from the lists word-game
// players use (CH and ST are British only; the two-letter list of each
// dictionary decides whether they go in).
constexpr std::string_view kVowelless[] = {
    "BRR",  "BRRR",  "CH",    "CRWTH", "CRWTHS", "CWM",    "CWMS", "HM",     "HMM",
    "MM",   "NTH",   "PFFT",  "PHPHT", "PHT",    "PSST",   "PST",  "SH",     "SHH",
    "ST",   "TSK",   "TSKS",  "TSKTSK", "TSKTSKS", "ZZZ",  "HMMM"};

// Words that are roman numerals too.
constexpr std::string_view kNumeralWords[] = {"DI", "LI", "MI", "MIX", "MM", "XI"};

// Folds the word but not the list, so table entries must be upper case. The search is linear, so
// their order is free.
bool in(std::string_view word, const auto& list) {
  const std::string w = upper(word);
  return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// The value of one roman digit, 0 for anything else.
int digit_value(char c) {
  switch (fold(static_cast<unsigned char>(c))) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
  }
}

// Writes a number the usual way (1 to 4999).
std::string roman(int n) {
  // Values must fall, with the subtractive pairs in between, because roman() takes the largest
  // part that fits: 1994 gives M, CM, XC, IV. With 900 missing it would write DCCCC.
  static constexpr std::array<std::pair<int, std::string_view>, 13> kParts = {{
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
  std::string out;
  for (const auto& [value, text] : kParts) {
    while (n >= value) {
      out += text;
      n -= value;
    }
  }
  return out;
}

}  // namespace

bool has_vowel(std::string_view word) {
  return std::any_of(word.begin(), word.end(),
                     [](char c) { return std::string_view("AEIOUY").find(static_cast<char>(fold(static_cast<unsigned char>(c)))) != std::string_view::npos; });
}

bool is_kept_vowelless(std::string_view word) { return in(word, kVowelless); }

bool looks_like_roman_numeral(std::string_view word) {
  // The length limit also bounds the sum below to 15 times 1000, well within int.
  if (word.empty() || word.size() > 15) return false;
  // The value read the usual way (a smaller digit before a larger one is
  // taken away), then written back: only a numeral in its usual form (not
  // IIII, IC or VX) comes back as it was.
  int total = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const int v = digit_value(word[i]);
    if (v == 0) return false;
    const int next = i + 1 < word.size() ? digit_value(word[i + 1]) : 0;
    // XIV adds 10, takes away 1 and adds 5, giving 14.
    total += v < next ? -v : v;
  }
  // IC reads as 99, which is written XCIX, so it fails the comparison. The upper bound keeps
  // roman() within its range.
  if (total <= 0 || total >= 5000 || roman(total) != upper(word)) return false;
  return !in(word, kNumeralWords);
}

std::vector<std::string> read_word_set(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view line : lines_of(text)) {
    const std::size_t start = line.find_first_not_of(" \t");
    // The '#' test looks at the first character that is not a blank, so an indented note is
    // skipped too.
    if (start == std::string_view::npos || line[start] == '#') continue;
    // A character other than a blank is known to exist here, so find_last_not_of() cannot return
    // npos. For "  worse " the start is 2 and the last is 6, giving length 5.
    line = line.substr(start, line.find_last_not_of(" \t") + 1 - start);
    words.push_back(upper(line));
  }
  std::sort(words.begin(), words.end(), before);
  // unique() removes neighbours only, so it needs the sort before it; plain equality is enough
  // since the words are already upper case.
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

int compare_words(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The unsigned casts make byte 0xE9 count as 233 and sort after 'Z'; a signed char would make
    // it negative and put it first.
    int d = fold(static_cast<unsigned char>(a[i])) - fold(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool keep_word(std::string_view word) {
  if (word.size() < kMinLetters || word.size() > kMaxLetters) return false;
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::vector<std::string> make_list(const std::vector<std::string>& sources, const MakeOptions& options) {
  // Each bound is clamped by itself, so a minimum above the maximum is not swapped: no length
  // passes and the list comes out empty.
  const std::size_t shortest = std::clamp(options.min_letters, kMinLetters, kMaxLetters);
  const std::size_t longest = std::clamp(options.max_letters, kMinLetters, kMaxLetters);
  std::vector<std::string> words;
  for (const std::string& text : sources) {
    for (std::string_view line : lines_of(text)) {
      // Tested on the line as it stands, before upper(), since keep_word() refuses capitals:
      // "apple" stays and "Apple" goes. Lines are not trimmed, so a trailing blank also drops the
      // word.
      if (!keep_word(line) || line.size() < shortest || line.size() > longest) continue;
      if (!options.keep_vowelless && !has_vowel(line) && !is_kept_vowelless(line)) continue;
      words.push_back(upper(line));
    }
  }
  std::sort(words.begin(), words.end(), before);
  words.erase(std::unique(words.begin(), words.end()), words.end());
  if (!options.excluded.empty()) {
    std::vector<std::string> kept;
    // Precondition: excluded is sorted by before(), as read_word_set() returns it. Whole words are
    // matched, so BAD removes BAD but leaves BADS.
    std::set_difference(words.begin(), words.end(), options.excluded.begin(), options.excluded.end(),
                        std::back_inserter(kept), before);
    words = std::move(kept);
  }
  return words;
}

std::string to_file(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    out += w;
    out += '\n';
  }
  return out;
}

std::vector<Problem> check_list(std::string_view text) {
  std::vector<Problem> problems;
  std::string_view previous;
  bool have_previous = false;
  std::size_t number = 0;
  std::size_t playable = 0;
  for (std::string_view line : lines_of(text)) {
    ++number;
    // Captures by reference, so it reports the current number and line. One line may be reported
    // twice, once for its content and once for its order.
    auto report = [&](std::string why) { problems.push_back({number, std::string(line), std::move(why)}); };
    if (line.empty()) {
      report("empty line");
      // Leaves previous alone, so the next line is compared with the last one that was not empty.
      continue;
    }
    if (!std::all_of(line.begin(), line.end(), [](char c) { return is_letter(static_cast<unsigned char>(c)); })) {
      report("holds something other than the letters a to z");
    } else if (line.size() < kMinLetters) {
      report("shorter than 2 letters");
    } else if (line.size() > kMaxLetters) {
      report("longer than 15 letters");
    } else {
      ++playable;
    }
    if (have_previous) {
      int order = compare_words(previous, line);
      if (order == 0) {
        report("same word as the line before");
      } else if (order > 0) {
        report("sorts before the line before (" + std::string(previous) + ")");
      }
    }
    // Set for faulty lines too: in ZZ, CAT, DOG only CAT is reported as out of order, because DOG
    // is compared with CAT.
    previous = line;
    have_previous = true;
  }
  if (playable == 0) {
    problems.insert(problems.begin(),
                    Problem{0, "", "holds no word of 2 to 15 letters a to z, so every word played with it is refused"});
  }
  return problems;
}

std::vector<Problem> warnings_of(std::string_view raw) {
  std::vector<Problem> warnings;
  std::size_t number = 0;
  std::size_t two_letter = 0;
  // Without a Ctrl-Z, find() gives npos and substr() takes the whole input.
  for (std::string_view line : lines_of(raw.substr(0, raw.find('\x1a')))) {
    ++number;
    if (line.empty() || !std::all_of(line.begin(), line.end(), [](char c) { return is_letter(static_cast<unsigned char>(c)); })) {
      continue;  // check_list() reports these
    }
    if (line.size() == 2) ++two_letter;
    // Comes before the vowel test, so XV is named as a numeral instead of as a word without a
    // vowel; each line gets one warning at most.
    if (looks_like_roman_numeral(line)) {
      warnings.push_back({number, std::string(line), "a roman numeral, not a word"});
    } else if (!has_vowel(line) && !is_kept_vowelless(line)) {
      warnings.push_back({number, std::string(line), "no vowel: most likely an abbreviation"});
    }
  }
  if (two_letter > 150) {
    warnings.push_back({0, "", std::to_string(two_letter) +
                                   " two-letter words: word-game lists hold 100 to 130, more means "
                                   "abbreviations or letters' names"});
  }
  return warnings;
}

std::vector<Problem> check_file(std::string_view raw) {
  const std::size_t end = raw.find('\x1a');
  std::string text;
  for (char c : raw.substr(0, end)) {
    if (c != '\r') text.push_back(c);
  }
  std::vector<Problem> problems = check_list(text);
  // A run of Ctrl-Z up to the end of the file is accepted as padding; the first different byte
  // after it raises the problem.
  if (end != std::string_view::npos && raw.find_first_not_of('\x1a', end) != std::string_view::npos) {
    problems.push_back({lines_of(text).size() + 1, "",
                        "text after the Ctrl-Z at byte " + std::to_string(end) +
                            ": not part of the list, yet a bisection may land in it; remove it"});
  }
  return problems;
}

}  // namespace word_list

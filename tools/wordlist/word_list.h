// Word lists for the door's dictionaries: making one from a plain word list
// and checking one a sysop already has.
//
// A dictionary is one word per line, sorted the way the door's lookup
// compares words: a to z folded to upper case, bytes compared unsigned from
// the left, a word that is the start of another sorting first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace word_list {

inline constexpr std::size_t kMinLetters = 2;
inline constexpr std::size_t kMaxLetters = 15;

// The lookup's comparison: negative, zero or positive.
int compare_words(std::string_view a, std::string_view b);

// True for a word the game can use as it stands in a source list: 2 to 15
// letters, all a to z. Capitals (proper nouns, abbreviations), apostrophes,
// accents and anything else leave the word out.
bool keep_word(std::string_view word);

// Every kept word of the source texts, upper-cased, without duplicates, in
// the lookup's order. Lines may end in LF or CR LF.
std::vector<std::string> make_list(const std::vector<std::string>& sources);

// The list as a dictionary file: one word per line, LF line ends.
std::string to_file(const std::vector<std::string>& words);

struct Problem {
  std::size_t line;  // counted from 1
  std::string word;  // the line as it stands
  std::string why;
};

// Checks a dictionary read in text mode (CRs already dropped, nothing after
// a Ctrl-Z): every line one word of 2 to 15 letters, each sorting after the
// one before it.
std::vector<Problem> check_list(std::string_view text);

// Checks a dictionary file as it lies on disk: check_list() on its text-mode
// reading, and one more problem when anything but Ctrl-Z follows the first
// Ctrl-Z. The scan never reads past that Ctrl-Z, but a bisection probe can
// land beyond it and take what lies there for words.
std::vector<Problem> check_file(std::string_view raw);

}  // namespace word_list

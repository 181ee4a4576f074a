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

// A word has a vowel when it holds A, E, I, O, U or Y (GYM and SHY are
// words; CS, KB and DKL are abbreviations).
bool has_vowel(std::string_view word);

// The few words without a vowel that word-game players accept (HM, SH, BRR,
// NTH, TSK, CWM, CRWTH and their like), in either case.
bool is_kept_vowelless(std::string_view word);

// A roman numeral (XV, II, XIV, MCM), in either case, that is not also a
// word in its own right (MI, MIX, XI, LI, DI).
bool looks_like_roman_numeral(std::string_view word);

// A list of words to leave out, as a sysop keeps it: one word per line in
// either case, blanks around it ignored; empty lines and lines starting
// with '#' are notes. Each word upper-cased, in the lookup's order.
std::vector<std::string> read_word_set(std::string_view text);

struct MakeOptions {
  std::size_t min_letters = kMinLetters;  // shorter words are left out
  std::size_t max_letters = kMaxLetters;  // longer words are left out
  // Words left out whatever the sources say (upper case, in the lookup's
  // order, as read_word_set() gives them).
  std::vector<std::string> excluded;
  // Words without a vowel are abbreviations far more often than words, so
  // they are left out unless is_kept_vowelless() knows them; true keeps
  // them all.
  bool keep_vowelless = false;
};

// Every kept word of the source texts, upper-cased, without duplicates, in
// the lookup's order. Lines may end in LF or CR LF. min_letters and
// max_letters are held within 2 to 15, the words the door can use.
std::vector<std::string> make_list(const std::vector<std::string>& sources, const MakeOptions& options = {});

// The list as a dictionary file: one word per line, LF line ends.
std::string to_file(const std::vector<std::string>& words);

struct Problem {
  std::size_t line;  // counted from 1
  std::string word;  // the line as it stands
  std::string why;
};

// Checks a dictionary read in text mode (CRs already dropped, nothing after
// a Ctrl-Z): every line one word of 2 to 15 letters, each sorting after the
// one before it. A list without a single such word (empty, or only lines the
// door cannot play) is one more problem, on line 0 and first of all: every
// word a caller plays with it is refused.
std::vector<Problem> check_list(std::string_view text);

// Lines a sound list may hold yet are most likely not words a caller would
// accept (the list still works): words without a vowel outside the kept
// few, roman numerals, and, as one warning on line 0, more than 150
// two-letter words (the lists word-game players use hold 100 to 130; more
// means abbreviations and letters' names came in). The file's bytes as they
// lie on disk: line ends of CR LF or LF, nothing after a Ctrl-Z read.
std::vector<Problem> warnings_of(std::string_view text);

// Checks a dictionary file as it lies on disk: check_list() on its text-mode
// reading, and one more problem when anything but Ctrl-Z follows the first
// Ctrl-Z. The scan never reads past that Ctrl-Z, but a bisection probe can
// land beyond it and take what lies there for words.
std::vector<Problem> check_file(std::string_view raw);

}  // namespace word_list

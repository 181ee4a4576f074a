// The door's reader of its small text files (vormel.cfg and the line-oriented
// drop files), as a stream of characters that counts the line ends it passes.
//
// The text is taken as files::read_text gives it: CRs already dropped and a
// Ctrl-Z already ending it, so a line end is a single LF. Nothing here ever
// waits for more: at the end of the text every read gives what is there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/text.h"

// Blank space between words: blanks, tabs and line ends.
bool is_blank_space(char c);
// True when the text holds nothing but blank space.
bool all_blank(std::string_view text);
// The text without blank space at either end.
std::string_view trimmed(std::string_view text);
// The first word of a text (empty when it has none).
std::string_view first_word(std::string_view text);
// Line n (from 1) of a text, without its line end; empty past the end.
std::string_view line_of(std::string_view text, int n);

class TextReader {
 public:
  explicit TextReader(std::string_view text) : text_(text) {}

  bool at_end() const { return at_ >= text_.size(); }
  // Passes the rest of the current line and its line end.
  void skip_line();
  // Reads on until `n` line ends have been passed since the start (at once
  // when that many are already behind).
  void to_line_end_count(int n);
  // The first character of the current line, and the rest of the line
  // passed. An empty line has no first character (0) and only its own line
  // end is passed, so the next line still counts as the next one.
  char first_of_line();
  // A word after any blank space and empty lines; empty at the end.
  std::string_view word();
  // Passes one character, whatever it is.
  void skip_char();
  // The characters up to the line end, not including it; the line end stays.
  std::string_view line();
  // The characters up to the line end, and the line end passed.
  std::string_view rest_of_line();

 private:
  void advance();

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ends_ = 0;
};

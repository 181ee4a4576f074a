/*
 * Cuts text into words and lines without copying: each result is a view into the text passed in,
 * which must outlive it. The free helpers narrow a view or run a temporary TextReader. Its methods
 * share one forward-only position, moved through advance() alone so the line-end count stays
 * right.
 */
#include "startup/text_reader.h"

bool is_blank_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }

bool all_blank(std::string_view text) {
  for (char c : text) {
    if (!is_blank_space(c)) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank_space(text.back())) text.remove_suffix(1);
  return text;
}


std::string_view first_word(std::string_view text) { return TextReader(text).word(); }

std::string_view line_of(std::string_view text, int n) {
  TextReader in(text);
  in.to_line_end_count(n - 1);
  if (in.at_end()) return {};
  return in.line();
}

// Reads text_[at_] unchecked, so callers test at_end() first.
void TextReader::advance() {
  if (text_[at_] == '\n') ++line_ends_;
  ++at_;
}

void TextReader::skip_line() {
  while (!at_end() && text_[at_] != '\n') advance();
  if (!at_end()) advance();
}

void TextReader::to_line_end_count(int n) {
  while (line_ends_ < n && !at_end()) advance();
}

char TextReader::first_of_line() {
  if (at_end()) return 0;
  char c = text_[at_] == '\n' ? 0 : text_[at_];
  skip_line();
  return c;
}

std::string_view TextReader::word() {
  while (!at_end() && is_blank_space(text_[at_])) advance();
  std::size_t start = at_;
  while (!at_end() && !is_blank_space(text_[at_])) advance();
  // The blank that ended the word stays unread: a rest_of_line() after it starts with that blank.
  return text_.substr(start, at_ - start);
}

void TextReader::skip_char() {
  if (!at_end()) advance();
}

std::string_view TextReader::line() {
  std::size_t start = at_;
  while (!at_end() && text_[at_] != '\n') advance();
  return text_.substr(start, at_ - start);
}

std::string_view TextReader::rest_of_line() {
  std::size_t start = at_;
  while (!at_end() && text_[at_] != '\n') advance();
  std::string_view l = text_.substr(start, at_ - start);
  if (!at_end()) advance();
  return l;
}

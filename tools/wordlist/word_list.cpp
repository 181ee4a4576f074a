#include "word_list.h"

#include <algorithm>
#include <string>

namespace word_list {

namespace {

unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits text into lines, dropping the CR of a CR LF end. A last line without
// a line end still counts; the empty piece after a final LF does not.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

int compare_words(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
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

std::vector<std::string> make_list(const std::vector<std::string>& sources) {
  std::vector<std::string> words;
  for (const std::string& text : sources) {
    for (std::string_view line : lines_of(text)) {
      if (!keep_word(line)) continue;
      std::string word(line);
      for (char& c : word) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
      words.push_back(std::move(word));
    }
  }
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return compare_words(a, b) < 0; });
  words.erase(std::unique(words.begin(), words.end()), words.end());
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
  for (std::string_view line : lines_of(text)) {
    ++number;
    auto report = [&](std::string why) { problems.push_back({number, std::string(line), std::move(why)}); };
    if (line.empty()) {
      report("empty line");
      continue;
    }
    if (!std::all_of(line.begin(), line.end(), [](char c) { return is_letter(static_cast<unsigned char>(c)); })) {
      report("holds something other than the letters a to z");
    } else if (line.size() < kMinLetters) {
      report("shorter than 2 letters");
    } else if (line.size() > kMaxLetters) {
      report("longer than 15 letters");
    }
    if (have_previous) {
      int order = compare_words(previous, line);
      if (order == 0) {
        report("same word as the line before");
      } else if (order > 0) {
        report("sorts before the line before (" + std::string(previous) + ")");
      }
    }
    previous = line;
    have_previous = true;
  }
  return problems;
}

std::vector<Problem> check_file(std::string_view raw) {
  const std::size_t end = raw.find('\x1a');
  std::string text;
  for (char c : raw.substr(0, end)) {
    if (c != '\r') text.push_back(c);
  }
  std::vector<Problem> problems = check_list(text);
  if (end != std::string_view::npos && raw.find_first_not_of('\x1a', end) != std::string_view::npos) {
    problems.push_back({lines_of(text).size() + 1, "",
                        "text after the Ctrl-Z at byte " + std::to_string(end) +
                            ": not part of the list, yet a bisection may land in it; remove it"});
  }
  return problems;
}

}  // namespace word_list

// The words the benchmarks' lists are made of: Debian's wamerican-huge list,
// its words of 2 to 15 letters a to z only, in capitals, sorted, each once
// (240,984 words). Empty when the list is not installed.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

inline constexpr const char* kHugeWordsSource = "/usr/share/dict/american-english-huge";

inline std::vector<std::string> huge_words() {
  std::ifstream in(kHugeWordsSource);
  std::vector<std::string> all;
  for (std::string w; std::getline(in, w);) {
    if (w.size() < 2 || w.size() > 15) continue;
    if (!std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
    for (char& c : w) c = static_cast<char>(c - 'a' + 'A');
    all.push_back(w);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// vormdict: makes and checks the door's dictionary files.
//
//   vormdict make [input...] > out.dic   (standard input when no file is named)
//   vormdict check file.dic              (exit 0 when the list is sound)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "store/text.h"
#include "word_list.h"

namespace {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int usage(std::ostream& err) {
  err << "usage: vormdict make [input...] > out.dic\n"
               "       vormdict check file.dic\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Text for the sysop's terminal goes through terminal_text(), so a list's
  // lines cannot act on it; the dictionary that make writes is data and goes
  // to standard output as it is.
  const bool utf8 = locale_is_utf8();
  TerminalTextBuffer out_text(std::cout.rdbuf(), utf8);
  TerminalTextBuffer err_text(std::cerr.rdbuf(), utf8);
  std::ostream out(&out_text);
  std::ostream err(&err_text);

  if (argc < 2) return usage(err);
  std::string command = argv[1];
  if (command == "make") {
    std::vector<std::string> sources;
    if (argc == 2) {
      sources.emplace_back(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    for (int i = 2; i < argc; ++i) {
      auto text = read_file(argv[i]);
      if (!text) {
        err << "vormdict: cannot read " << argv[i] << "\n";
        return 1;
      }
      sources.push_back(std::move(*text));
    }
    std::vector<std::string> words = word_list::make_list(sources);
    std::cout << word_list::to_file(words);
    std::cout.flush();
    err << "vormdict: " << words.size() << " words\n";
    return std::cout ? 0 : 1;
  }
  if (command == "check" && argc == 3) {
    auto raw = read_file(argv[2]);
    if (!raw) {
      err << "vormdict: cannot read " << argv[2] << "\n";
      return 1;
    }
    auto problems = word_list::check_file(*raw);
    for (const auto& p : problems) {
      out << argv[2] << ":" << p.line << ": \"" << p.word << "\": " << p.why << "\n";
    }
    if (problems.empty()) out << argv[2] << ": fine\n";
    return problems.empty() ? 0 : 1;
  }
  return usage(err);
}

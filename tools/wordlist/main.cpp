// vormdict: makes and checks the door's dictionary files.
//
//   vormdict make [options] [input...] > out.dic   (standard input when no file is named)
//   vormdict check file.dic                        (exit 0 when the list is sound)
//   vormdict --version
//
// Exit status: 0 done (check: the list is sound, warnings or not), 1 a file
// could not be read or the list has problems, 2 bad usage.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tool_terminal.h"
#include "word_list.h"

namespace {

// The file's bytes; nothing, once `err` says so, when it is not there or
// is no plain file (a directory reads as nothing at all, and must not pass
// for an empty list; a FIFO must not hold the tool).
std::optional<std::string> read_file(std::ostream& err, const std::string& path) {
  std::string why;
  auto bytes = files::read_all(path, SIZE_MAX, &why);
  if (!bytes) err << "vormdict: cannot read " << (why.empty() ? path + ": no such file" : why) << "\n";
  return bytes;
}

int make_command(std::ostream& raw, std::ostream& err, const std::vector<std::string>& inputs,
                 const std::vector<std::string>& exclude_files, word_list::MakeOptions options) {
  for (const std::string& path : exclude_files) {
    auto text = read_file(err, path);
    if (!text) return 1;
    auto words = word_list::read_word_set(*text);
    options.excluded.insert(options.excluded.end(), words.begin(), words.end());
  }
  // One set of all the exclusion files, in the order make_list() needs.
  {
    std::string joined;
    for (const std::string& w : options.excluded) joined += w + "\n";
    options.excluded = word_list::read_word_set(joined);
  }
  std::vector<std::string> sources;
  if (inputs.empty()) {
    sources.emplace_back(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  for (const std::string& path : inputs) {
    auto text = read_file(err, path);
    if (!text) return 1;
    sources.push_back(std::move(*text));
  }
  std::vector<std::string> words = word_list::make_list(sources, options);
  raw << word_list::to_file(words);
  // A list that did not reach its file is not counted; main's finish()
  // says it could not be written.
  if (raw.flush()) err << "vormdict: " << words.size() << (words.size() == 1 ? " word\n" : " words\n");
  return 0;
}

int check_command(std::ostream& out, std::ostream& err, const std::string& path) {
  auto raw = read_file(err, path);
  if (!raw) return 1;
  auto problems = word_list::check_file(*raw);
  for (const auto& p : problems) {
    if (p.line == 0) {
      out << path << ": " << p.why << "\n";
    } else {
      out << path << ":" << p.line << ": \"" << p.word << "\": " << p.why << "\n";
    }
  }
  auto warnings = word_list::warnings_of(*raw);
  for (const auto& w : warnings) {
    if (w.line == 0) {
      out << path << ": warning: " << w.why << "\n";
    } else {
      out << path << ":" << w.line << ": warning: \"" << w.word << "\": " << w.why << "\n";
    }
  }
  if (problems.empty()) {
    out << path << ": fine";
    if (!warnings.empty()) out << " (" << warnings.size() << " warnings)";
    out << "\n";
  }
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Text for the sysop's terminal goes through terminal_text(), so a list's
  // lines cannot act on it; the dictionary that make writes is data and goes
  // to standard output as it is.
  ToolTerminal terminal("vormdict");
  std::ostream& out = terminal.out;
  std::ostream& err = terminal.err;

  CLI::App app{"vormdict: makes and checks the word lists (dictionaries) of a VORMELIN door.\n"
               "Exit status: 0 done, 1 unreadable file or problems found, 2 bad usage.",
               "vormdict"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("vormdict ") + VORMELIN_VERSION);

  std::vector<std::string> inputs, exclude_files;
  word_list::MakeOptions options;
  CLI::App* make = app.add_subcommand(
      "make", "writes a dictionary to standard output: the plain lower-case words (a to z) of the inputs, "
              "upper-cased and in the door's order; words with capitals, apostrophes, accents or digits are "
              "left out, and so are words without a vowel (A E I O U Y) but for a few such as HM, SH, BRR, "
              "NTH, TSK, CWM and CRWTH");
  make->add_option("input", inputs, "word lists, one word per line (standard input when none is named)")
      ->check(CLI::ExistingFile);
  make->add_option("--exclude", exclude_files,
                   "a file of words to leave out, one a line in any case ('#' starts a note line); may be given "
                   "more than once")
      ->allow_extra_args(false)
      ->check(CLI::ExistingFile);
  make->add_option("--min", options.min_letters, "leave out words shorter than this (2 to 15, default 2)")
      ->check(CLI::Range(2, 15));
  make->add_option("--max", options.max_letters, "leave out words longer than this (2 to 15, default 15)")
      ->check(CLI::Range(2, 15));
  make->add_flag("--keep-vowelless", options.keep_vowelless, "keep words without a vowel too");
  int status = 0;
  make->callback([&] {
    if (options.min_letters > options.max_letters) {
      err << "vormdict: --min " << options.min_letters << " is more than --max " << options.max_letters << "\n";
      status = 2;
      return;
    }
    status = make_command(terminal.raw(), err, inputs, exclude_files, options);
  });

  std::string path;
  CLI::App* check = app.add_subcommand(
      "check", "checks a dictionary: every line one word of 2 to 15 letters in the door's order, and at least one "
               "such word; warns about entries that look like abbreviations (no vowel, roman numerals, more than "
               "150 two-letter words)");
  check->add_option("file", path, "the dictionary file")->required();
  check->callback([&] { status = check_command(out, err, path); });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are parse "errors" whose exit code is 0.
    const int code = app.exit(e, out, err);
    return terminal.finish(code == 0 ? 0 : 2);
  }
  return terminal.finish(status);
}

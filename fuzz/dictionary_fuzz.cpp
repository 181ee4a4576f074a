// A dictionary file of any content, looked up under both methods (the
// bisection of a sorted list and the plain scan). Input: the word on the
// first line (the door's words are at most 15 capitals, but any bytes are
// tried), the rest is the file. A word found by either method is a line of
// the file.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "play/lookup.h"
#include "store/record.h"

namespace {

bool is_line_of(std::string_view file, std::string_view word) {
  std::string text;
  for (char c : file) {
    if (c == '\x1a') break;
    if (c != '\r') text.push_back(c);
  }
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() == word.size() && strncasecmp(line.data(), word.data(), word.size()) == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  if (nl == std::string_view::npos || nl > 20) return 0;
  const std::string word(input.substr(0, nl));
  if (word.find('\0') != std::string::npos) return 0;
  const std::string_view file = input.substr(nl + 1);

  for (char mode : {'Y', 'N'}) {
    fuzz::FuzzDoor door;
    Visit& v = door.v;
    fuzz::write_file("WORDS.DIC", file);
    v.config.search_mode = mode;
    v.config.dictionary_count = 1;
    set_text(v.config.dictionaries[0].file_name, "words.dic");
    v.game.dictionary = 1;
    int found = 1;
    try {
      found = lookup_word(v, word.c_str());
    } catch (const EndVisit&) {
      fuzz::fail("a dictionary that exists was reported missing");
    }
    if (found == 0) fuzz::check(is_line_of(file, word), "a word not in the file was found");
  }
  return 0;
}

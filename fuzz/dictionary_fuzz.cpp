// A dictionary file of any content, looked up under both methods (the
// bisection of a sorted list and the plain scan). Input: the word on the
// first line (the door's words are at most 15 capitals, but any bytes are
// tried), the rest is the file. A word found by either method is a word of
// the file.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "play/lookup.h"
#include "store/record.h"

namespace {

// The words of the file as the lookup reads them: text mode (CRs dropped,
// Ctrl-Z ends the text), words separated by blank space; a NUL byte ends the
// word it is in, as it ends the word in the lookup's buffer. The bisection
// seeks to byte offsets, as a DOS text stream does, so it may land past a
// Ctrl-Z and read the words there: for it a Ctrl-Z only ends a word.
bool is_word_of(std::string_view file, std::string_view word, bool ctrl_z_ends_text) {
  std::string current;
  bool in_word_tail = false;  // after a NUL, the rest of a word is not compared
  auto matches = [&] { return current.size() == word.size() && strncasecmp(current.data(), word.data(), word.size()) == 0; };
  for (char c : file) {
    if (c == '\x1a' && ctrl_z_ends_text) break;
    if (c == '\r') continue;
    if (c == '\x1a' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f') {
      if (matches()) return true;
      current.clear();
      in_word_tail = false;
      continue;
    }
    if (c == '\0') in_word_tail = true;
    if (!in_word_tail) current.push_back(c);
  }
  return matches();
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
    v.game.record.dictionary = 1;
    int found = 1;
    try {
      found = lookup_word(v, word.c_str());
    } catch (const EndVisit&) {
      fuzz::fail("a dictionary that exists was reported missing");
    }
    if (found == 0) fuzz::check(is_word_of(file, word, mode == 'N'), "a word not in the file was found");
  }
  return 0;
}

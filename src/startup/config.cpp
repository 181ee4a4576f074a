#include "startup/config.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "visit.h"

namespace {

// A configuration file is a few lines; anything past this is not read.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }

// Copies at most size - 1 bytes, zero-filling the rest: names and
// descriptions longer than their fields are cut to fit.
void store_cut(char* field, std::size_t size, std::string_view text) {
  std::memset(field, 0, size);
  if (!text.empty()) std::memcpy(field, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

// Reads the text as the door's stream reader does: the first character of a
// line, the rest of a line, a word.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool at_end() const { return at_ >= text_.size(); }
  void skip_line() {
    while (!at_end() && text_[at_] != '\n') ++at_;
    if (!at_end()) ++at_;
  }
  // The first character of the current line, and the rest of the line
  // skipped. An empty line has no first character (0) and only its own line
  // end is passed, so the next line still counts as the next one.
  char first_of_line() {
    if (at_end()) return 0;
    char c = text_[at_] == '\n' ? 0 : text_[at_];
    skip_line();
    return c;
  }
  // A word after any blank space and empty lines; empty at the end.
  std::string_view word() {
    while (!at_end() && is_space(text_[at_])) ++at_;
    std::size_t start = at_;
    while (!at_end() && !is_space(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  void skip_char() {
    if (!at_end()) ++at_;
  }
  // The text up to the line end, and the line end passed.
  std::string_view rest_of_line() {
    std::size_t start = at_;
    while (!at_end() && text_[at_] != '\n') ++at_;
    std::string_view line = text_.substr(start, at_ - start);
    if (!at_end()) ++at_;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void read_config(Visit& v) {
  v.config = DoorConfig{};
  auto text = files::read_text("vormel.cfg", kMaxConfigBytes);
  if (!text) {
    print(v.screen, "\nUnable to find VORMEL.CFG file");
    read_plain_key(v.screen);
    throw EndVisit{EndReason::stop};
  }
  Reader in(*text);
  for (int line = 1; line <= 4; ++line) in.skip_line();
  v.config.search_mode = in.first_of_line();
  if (char count = in.first_of_line(); count != 0) {
    // Kept as read, even outside 1 to 5; game creation uses it unchanged.
    v.config.dictionary_count = static_cast<std::int16_t>(count - '0');
  }
  for (int k = 1; k <= 5; ++k) {
    if (k > 1 && v.config.dictionary_count < k) break;
    std::string_view name = in.word();
    if (name.empty()) break;  // the file ended early: the rest stays empty
    DictionaryEntry& entry = v.config.dictionaries[k - 1];
    store_cut(entry.file_name, sizeof entry.file_name, name);
    // One separating character: the line end, or a blank before a
    // description on the same line.
    in.skip_char();
    store_cut(entry.description, sizeof entry.description, in.rest_of_line());
  }
}

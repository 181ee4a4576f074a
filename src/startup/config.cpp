#include "startup/config.h"

#include <string>
#include <string_view>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "startup/text_reader.h"
#include "store/dictionary.h"
#include "store/record.h"
#include "visit.h"

namespace {

// A configuration file is a few lines; anything past this is not read.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

}  // namespace

std::vector<std::string> read_config(Visit& v) {
  v.config = DoorConfig{};
  std::string why;
  auto text = files::read_text("vormel.cfg", kMaxConfigBytes, &why);
  if (!text) {
    note_problem(v, (why.empty() ? std::string("vormel.cfg: not found") : why) + "; the visit is stopped");
    print(v.screen, "\nUnable to find VORMEL.CFG file");
    read_plain_key(v.screen);
    throw EndVisit{EndReason::stop};
  }
  TextReader in(*text);
  for (int line = 1; line <= 4; ++line) in.skip_line();
  v.config.search_mode = in.first_of_line();
  int said = 0;
  bool count_given = false;
  if (char count = in.first_of_line(); count != 0) {
    said = count - '0';
    count_given = true;
  }
  int present = 0;
  for (int k = 1; k <= kMaxDictionaries; ++k) {
    // The first dictionary is always read, the others as the count asks.
    if (k > 1 && said < k) break;
    std::string_view name = in.word();
    if (name.empty()) break;  // the file ended early: the rest stays empty
    DictionaryEntry& entry = v.config.dictionaries[k - 1];
    set_text(entry.file_name, name);
    // One separating character: the line end, or a blank before a
    // description on the same line.
    in.skip_char();
    set_text(entry.description, in.rest_of_line());
    present = k;
  }
  // Game creation offers exactly the dictionaries listed, never an empty one.
  v.config.dictionary_count = static_cast<std::int16_t>(present);

  std::vector<std::string> notes;
  if (present == 0) {
    notes.push_back("VORMEL.CFG lists no dictionary");
  } else if (count_given && said != present) {
    notes.push_back("VORMEL.CFG: dictionary count " + std::to_string(said) + " but " + std::to_string(present) +
                    " listed; " + std::to_string(present) + " offered");
  }
  for (int k = 0; k < present; ++k) {
    std::string_view name = text_of(v.config.dictionaries[k].file_name);
    if (!word_list_name_allowed(name)) {
      notes.push_back("VORMEL.CFG: dictionary " + std::to_string(k + 1) + " (" + safe_text(name) +
                      ") names a path; only files of the door directory are used");
    } else if (!files::find(name)) {
      notes.push_back("VORMEL.CFG: dictionary " + std::to_string(k + 1) + " (" + safe_text(name) + ") not found");
    }
  }
  return notes;
}

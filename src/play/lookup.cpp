/*
 * Turns the game's dictionary number into a configured file and looks the word up there; a missing
 * dictionary leaves by exception, so callers get a result only from a completed lookup.
 */
#include "play/lookup.h"

#include <string>

#include "screen/ansi.h"
#include "screen/prompts.h"
#include "store/dictionary.h"
#include "visit.h"

int lookup_word(Visit& v, const char* word) {
  const int number = v.game.record.dictionary;
  // Numbers count from 1, so dictionary 1 is entry 0; outside 1 to 5 the name is empty.
  const std::string_view file_name =
      number >= 1 && number <= 5 ? text_of(v.config.dictionaries[number - 1].file_name) : std::string_view();
  const bool bisection = v.config.search_mode == 'Y' || v.config.search_mode == 'y';
  LookupResult result = look_up(file_name, bisection, word);
  if (result.outcome != LookupOutcome::missing) return result.order;
  note_problem(v, result.reason);
  print(v.screen, "\nUnable To Find Dictionary");
  read_plain_key(v.screen);
  throw EndVisit{EndReason::stop};
}

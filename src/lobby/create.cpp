#include "lobby/create.h"

#include <cstdio>
#include <string>

#include "lobby/catalogue.h"
#include "platform/files.h"
#include "play/prompts.h"
#include "screen/ansi.h"
#include "store/game_files.h"
#include "visit.h"

namespace {

// Reads keys until one is a digit from `low` to `high`.
int read_digit(Visit& v, int low, int high) {
  for (;;) {
    int key = read_key(v);
    if (key >= '0' + low && key <= '0' + high) return key - '0';
  }
}

bool listed_in(const std::int16_t (&list)[25], int n) {
  for (std::int16_t entry : list) {
    if (entry == n) return true;
  }
  return false;
}

// The lowest number above `after` not in all_games. Numbers of games deleted
// earlier in this visit stay in all_games and are not reused.
int next_free_number(const GameCatalogue& c, int after) {
  int n = after + 1;
  while (listed_in(c.all_games, n)) ++n;
  return n;
}

}  // namespace

char ask_start_vote(Visit& v) {
  print(v, "\nStart The Game Now, Or Wait For More Players To Sign Up <Y/N>? ");
  return read_choice(v, 'y', 'n');
}

void create_game(Visit& v) {
  GameCatalogue& cat = v.catalogue;
  const LocalTime date = v.clock->local(v.clock->now());

  if (cat.game_count >= kMaxGames) {
    ansi_goto(v, 2, 20);
    print(v, "Sorry, the Maximum Number Of Games Are Created");
    read_plain_key(v);
    return;
  }
  if (cat.joined_count >= kMaxJoined) {
    ansi_goto(v, 2, 20);
    print(v, "You May Only Join 5 Games");
    read_plain_key(v);
    return;
  }

  send_raw(v, ANSI_CYAN);
  ansi_goto(v, 1, 20);
  print(v, "Before You Create A New Game...\n");
  print(v, "You Should See If Other Games Need Players\n");
  send_raw(v, ANSI_YELLOW);
  print(v, "Create A New Game <Y/N> ");
  if (fold_lower(read_plain_key(v)) != 'y') return;

  send_raw(v, ANSI_CLS);
  print(v, "\nInput The Minimum Number Of Players <2-4> :");
  const int min_players = read_digit(v, 2, 4);
  print(v, "%i", min_players);
  print(v, "\nInput The Maximum Number Of Players <%i-4> :", min_players);
  const int max_players = read_digit(v, min_players, 4);
  print(v, "%i\n", max_players);

  // The configuration keeps its dictionary count as written; only the
  // dictionaries it can hold (1 to 5, the first always read) are offered, so
  // no game is stored with a dictionary that does not exist and the question
  // can always be answered.
  int offered = v.config.dictionary_count;
  if (offered < 1) offered = 1;
  if (offered > 5) offered = 5;
  send_raw(v, ANSI_CYAN);
  print(v, "\nSelect Dictionary To Use:\n");
  for (int k = 1; k <= offered; ++k) {
    const std::string description(text_of(v.config.dictionaries[k - 1].description));
    print(v, "%i. %s\n", k, description.c_str());
  }
  print(v, "Choice <1-%i>", offered);
  const int dictionary = read_digit(v, 1, offered);
  const std::string description(text_of(v.config.dictionaries[dictionary - 1].description));

  send_raw(v, ANSI_YELLOW);
  const char vote = ask_start_vote(v);

  v.game = new_game_record(text_of(v.caller.name), vote, static_cast<std::int16_t>(min_players),
                           static_cast<std::int16_t>(max_players),
                           static_cast<std::int16_t>(dictionary), v.today);
  const RecordBytes bytes = encode_record(v.game);
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  // The game file is created, never replaced: when another node has taken
  // the number meanwhile, its number joins all_games and the next is tried.
  int n = next_free_number(cat, 0);
  std::string name;
  for (;;) {
    if (n > 999) n = -1;  // three digits in the file name
    files::CreateResult made = n > 0 ? files::create_new(game_file_name(n), data)
                                     : files::CreateResult::failed;
    if (made == files::CreateResult::created) {
      name = game_file_name(n);
      break;
    }
    if (made == files::CreateResult::failed) {
      print(v, "\nUnable Create New Game");
      read_plain_key(v);
      return;
    }
    add_number(cat.all_games, static_cast<std::int16_t>(n));
    n = next_free_number(cat, n);
  }
  v.game_as_read = bytes;
  v.game_loaded = true;

  // The history file replaces any left over from an earlier game of this
  // number. If it cannot be written the game still stands: it is a whole,
  // playable game, and its later entries create the history file anew.
  char line[64];
  std::snprintf(line, sizeof line, " Created Game %d On %d/%d/%d\n", n, date.month, date.day,
                date.year);
  std::string history = std::string(text_of(v.caller.name)) + line + "Dictionary to Use : \n" +
                        description + "\n";
  files::write_replace(history_name(name), files::to_text_mode(history));

  ++cat.joined_count;
  ++cat.game_count;
  send_raw(v, ANSI_GREEN);
  print(v, "\n\nGame %i Created", n);
  send_raw(v, ANSI_YELLOW);
  const auto number = static_cast<std::int16_t>(n);
  add_number(cat.involved, number);
  add_number(cat.need_players, number);
  add_number(cat.all_games, number);
  sort_numbers(cat.involved);
  sort_numbers(cat.need_players);
  sort_numbers(cat.all_games);
  read_plain_key(v);
}

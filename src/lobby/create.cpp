#include "lobby/create.h"

#include <cstdio>
#include <string>

#include "screen/ansi.h"
#include "screen/prompts.h"
#include "store/catalogue.h"
#include "store/game_store.h"
#include "store/league_files.h"
#include "visit.h"

namespace {

// Reads keys until one is a digit from `low` to `high`.
int read_digit(Screen& s, int low, int high) {
  for (;;) {
    int key = read_plain_key(s);
    if (key >= '0' + low && key <= '0' + high) return key - '0';
  }
}

// Shows a message at row 20, column 2 and waits for the key that dismisses it.
void limit_reached(Screen& s, const char* message) {
  ansi_goto(s, 2, 20);
  print(s, "%s", message);
  read_plain_key(s);
}

// The history file's first lines: who created the game, when, and with
// which dictionary.
std::string creation_history(std::string_view creator, int number, const LocalTime& date,
                             const std::string& description) {
  char line[64];
  std::snprintf(line, sizeof line, " Created Game %d On %d/%d/%d\n", number, date.month, date.day, date.year);
  return std::string(creator) + line + "Dictionary to Use : \n" + description + "\n";
}

}  // namespace

char ask_start_vote(Visit& v) {
  print(v.screen, "\nStart The Game Now, Or Wait For More Players To Sign Up <Y/N>? ");
  return read_choice(v.screen, 'y', 'n');
}

void create_game(Visit& v) {
  Screen& s = v.screen;
  GameCatalogue& cat = v.catalogue;
  const LocalTime date = v.clock->local(v.clock->now());

  if (cat.game_count >= kMaxGames) return limit_reached(s, "Sorry, the Maximum Number Of Games Are Created");
  if (cat.joined_count >= kMaxJoined) return limit_reached(s, "You May Only Join 5 Games");

  send_raw(s, ANSI_CYAN);
  ansi_goto(s, 1, 20);
  print(s, "Before You Create A New Game...\n");
  print(s, "You Should See If Other Games Need Players\n");
  send_raw(s, ANSI_YELLOW);
  print(s, "Create A New Game <Y/N> ");
  if (fold_lower(read_plain_key(s)) != 'y') return;

  send_raw(s, ANSI_CLS);
  print(s, "\nInput The Minimum Number Of Players <2-4> :");
  const int min_players = read_digit(s, 2, 4);
  print(s, "%i", min_players);
  print(s, "\nInput The Maximum Number Of Players <%i-4> :", min_players);
  const int max_players = read_digit(s, min_players, 4);
  print(s, "%i\n", max_players);

  // The configuration's count is the dictionaries it lists (at most 5);
  // with none listed the first entry is still offered, so the question can
  // always be answered.
  int offered = v.config.dictionary_count;
  if (offered < 1) offered = 1;
  if (offered > 5) offered = 5;
  send_raw(s, ANSI_CYAN);
  print(s, "\nSelect Dictionary To Use:\n");
  for (int k = 1; k <= offered; ++k) {
    const std::string description(text_of(v.config.dictionaries[k - 1].description));
    print(s, "%i. %s\n", k, description.c_str());
  }
  print(s, "Choice <1-%i>", offered);
  const int dictionary = read_digit(s, 1, offered);
  const std::string description(text_of(v.config.dictionaries[dictionary - 1].description));

  send_raw(s, ANSI_YELLOW);
  const char vote = ask_start_vote(v);
  // Only a league board asks: a league game is listed on every board of the
  // league, and their callers may join it.
  bool league = false;
  if (v.settings.league.enabled) {
    print(s, "\nLeague Game, Open To Callers Of Other Boards <Y/N>? ");
    league = read_choice(s, 'y', 'n') == 'y';
  }

  GameRecord game =
      new_game_record(caller_name(v), vote, static_cast<std::int16_t>(min_players),
                      static_cast<std::int16_t>(max_players), static_cast<std::int16_t>(dictionary), v.today);
  // On a board with robots a game made here has its robots' seats marked
  // from the start, so a robot named like one of its callers later never
  // takes that caller's seat (store/record.h). Without robots the record is
  // the plain new game, byte for byte; a game made before robots were turned
  // on is told apart by the robots' names until a robot first moves in it.
  if (v.settings.robot.enabled) game.reserved = kSeatsMarked;
  const std::string creator(caller_name(v));
  CreateResult made = v.game.create(game, cat.all_games, kMaxGames, [&](int number) {
    return creation_history(creator, number, date, description);
  });
  note_problem(v, made.history_problem);
  if (made.outcome == CreateOutcome::full) {
    // Other nodes filled the directory since this visit's scan.
    return limit_reached(s, "Sorry, the Maximum Number Of Games Are Created");
  }
  if (made.outcome != CreateOutcome::created) {
    note_problem(v, made.reason);
    print(s, "\nUnable Create New Game");
    read_plain_key(s);
    return;
  }

  const int n = made.number;
  // The mark is set, or an old game's mark under this number cleared,
  // before anyone else can see the game in a league run.
  std::string why;
  if (!mark_league_game(n, league, &why)) note_problem(v, why);
  log_event(v, "created " + std::string(league ? "league " : "") + "game " + std::to_string(n) + " (" + description +
                   ")");
  ++cat.joined_count;
  ++cat.game_count;
  send_raw(s, ANSI_GREEN);
  print(s, "\n\nGame %i Created", n);
  send_raw(s, ANSI_YELLOW);
  const auto number = static_cast<std::int16_t>(n);
  add_number(cat.involved, number);
  add_number(cat.need_players, number);
  add_number(cat.all_games, number);
  sort_numbers(cat.involved);
  sort_numbers(cat.need_players);
  sort_numbers(cat.all_games);
  read_plain_key(s);
}

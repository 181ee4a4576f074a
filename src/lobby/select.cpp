#include "lobby/select.h"

#include <string>

#include "endgame/view_menu.h"
#include "lobby/create.h"
#include "rules/game_rules.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "store/catalogue.h"
#include "store/game_store.h"
#include "visit.h"
#include "store/text.h"

// Said when the chosen game's file cannot be read as a game. The file is
// left for the sysop; the caller goes back to the menu after a key.
const char kDamagedGameMessage[] = "This Game File Is Damaged, Please Tell The Sysop ";

namespace {

// The number typed at "Enter Game Number :", as typed (at most 3 digits).
std::string read_game_number(Screen& s) {
  std::string digits;
  for (;;) {
    int key = read_plain_key(s, true);
    if (key == kEnter) return digits;
    if (key == kBackspace) {
      if (!digits.empty()) {
        print(s, "%c%c%c", 8, 32, 8);
        digits.pop_back();
      }
    } else if (key >= '0' && key <= '9' && digits.size() < 3) {
      print(s, "%c", key);
      digits.push_back(static_cast<char>(key));
    }
  }
}

// The game the typed digits name. The game file's name is "GAME", a 0 when
// the value is below 100 and another below 10, then the digits as typed: 7
// and 45 name GAME007 and GAME045, while 07, 007 or nothing make names that
// are no game's (GAME0007, GAME00) and name none. 0 names none either.
int typed_game(const std::string& digits) {
  const int value = digits.empty() ? 0 : std::stoi(digits);
  const std::size_t zeros = (value < 100 ? 1 : 0) + (value < 10 ? 1 : 0);
  return zeros + digits.size() == 3 && value > 0 ? value : 0;
}

}  // namespace

int select_game(Visit& v) {
  Screen& s = v.screen;
  erase_line(s, 1, 21);
  print(s, "Enter Game Number :");
  send_raw(s, ANSI_CYAN);
  const int number = typed_game(read_game_number(s));
  erase_line(s, 1, 21);

  v.game.close();
  std::string why;
  ReadOutcome read = number > 0 ? v.game.open(number, &why) : ReadOutcome::missing;
  // On a league board a number no game of its own has may be another
  // board's league game.
  if (read == ReadOutcome::missing && number > 0 && v.settings.league.enabled) {
    read = v.game.open_copy(number, v.settings.league.board, &why);
  }
  if (read == ReadOutcome::missing) {
    print(s, "File Not Found ");
    read_plain_key(s);
    return -1;
  }
  if (read == ReadOutcome::damaged) {
    note_problem(v, why);
    print(s, "%s", kDamagedGameMessage);
    read_plain_key(s);
    return -1;
  }

  switch (v.game.record.status) {
    case 'c':
      show_game_screen(v, 0);
      game_view_menu(v);
      return -1;
    case 'w':
      sign_up(v);
      return -1;
    default:
      return 0;
  }
}

namespace {

// The sign-up screen: the game's settings and who has signed up, with
// their votes.
void show_sign_up(Visit& v) {
  Screen& s = v.screen;
  const GameRecord& g = v.game.record;
  send_raw(s, ANSI_CLS);
  send_raw(s, ANSI_CYAN);
  print(s, "\nMinimum Number Of Players : ");
  send_raw(s, ANSI_GREEN);
  print(s, "%i\n", g.min_players);
  send_raw(s, ANSI_CYAN);
  print(s, "Maximum Number Of Players : ");
  send_raw(s, ANSI_GREEN);
  print(s, "%i\n\n", g.max_players);
  send_raw(s, ANSI_CYAN);
  print(s, "Dictionary To Use:\n");
  send_raw(s, ANSI_GREEN);
  const std::string_view description =
      g.dictionary >= 1 && g.dictionary <= 5 ? text_of(v.config.dictionaries[g.dictionary - 1].description)
                                             : std::string_view();
  send_raw(s, description);

  send_raw(s, ANSI_YELLOW);
  print(s, "\n\nThe Following People Have Signed Up For Game %i:\n", v.game.number());
  for (const PlayerSlot& slot : g.slots) {
    if (!slot_present(slot)) continue;
    send_raw(s, ANSI_MAGENTA);
    send_raw(s, safe_text(text_of(slot.name)));
    send_raw(s, ANSI_CYAN);
    print(s, slot.vote == 'y' ? "  Votes To Start The Game Now\n" : "  Votes To Wait For More Players To Join\n");
  }
}

// What the caller did on the sign-up screen.
enum class SignUpChange { none, vote, left, joined };

}  // namespace

void sign_up(Visit& v) {
  Screen& s = v.screen;
  GameCatalogue& cat = v.catalogue;
  GameRecord& g = v.game.record;
  const auto n = static_cast<std::int16_t>(v.game.number());

  show_sign_up(v);
  const Roll before = count_players(g, caller_name(v));
  send_raw(s, ANSI_YELLOW);
  print(s, before.caller_slot != 0 ? "\nRemove Yourself From This Game <Y/N>? " : "\nJoin This Game <Y/N>? ");
  const char answer = read_choice(s, 'y', 'n');
  if (before.caller_slot == 0 && answer == 'n') return;

  SignUpChange change = SignUpChange::none;
  if (before.caller_slot != 0 && answer == 'n') {
    print(s, "\nChange Your Vote <Y/N> ");
    if (read_choice(s, 'y', 'n') == 'n') {
      // Looked at, nothing changed: the game counts as idle since yesterday.
      g.last_activity = static_cast<std::uint16_t>(game_today(v) - 1);
      write_game(v);
      return;
    }
    g.slots[before.caller_slot - 1].vote = ask_start_vote(v);
    change = SignUpChange::vote;
  } else if (before.caller_slot != 0) {
    set_text(g.slots[before.caller_slot - 1].name, kNoPlayer);
    mark_robot_seat(g, before.caller_slot, false);
    change = SignUpChange::left;
  } else if (cat.joined_count >= kMaxJoined) {
    ansi_goto(s, 1, 20);
    print(s, "You May Only Join 5 Games ");
    read_plain_key(s);
  } else if (int slot = join_slot(g); slot != 0) {
    set_text(g.slots[slot - 1].name, caller_name(v));
    mark_robot_seat(g, slot, false);  // a caller's seat, whatever the field held
    // The fourth player is not asked: a full game starts anyway.
    g.slots[slot - 1].vote = slot == 4 ? 'y' : ask_start_vote(v);
    change = SignUpChange::joined;
  }

  const bool starts = game_starts(g);
  if (starts) {
    for (PlayerSlot& slot : g.slots) slot.played_day = static_cast<std::uint16_t>(game_today(v) - 1);
    g.status = 'i';
  }

  // The game is stored (or deleted) before the caller is told and before the
  // catalogue changes, so a change made meanwhile on another node leaves both
  // as they were.
  const std::string game_text = "game " + std::to_string(n);
  if (count_players(g, {}).players == 0) {
    delete_game(v);
    log_event(v, "left " + game_text + ", its last player: the game is deleted");
    print(s, "\nGame %i Deleted", n);
    read_plain_key(s);
    remove_number(cat.involved, n);
    remove_number(cat.need_players, n);
    --cat.joined_count;
    return;
  }
  g.last_activity = game_today(v);
  write_game(v);

  switch (change) {
    case SignUpChange::joined: log_event(v, "joined " + game_text); break;
    case SignUpChange::left: log_event(v, "left " + game_text); break;
    case SignUpChange::vote: log_event(v, "changed the vote in " + game_text); break;
    case SignUpChange::none: break;
  }
  if (starts) log_event(v, game_text + " started");
  if (change == SignUpChange::joined) {
    ++cat.joined_count;
    add_number(cat.involved, n);
  }
  if (change == SignUpChange::left) {
    --cat.joined_count;
    remove_number(cat.involved, n);
  }
  if (starts) {
    remove_number(cat.need_players, n);
    add_number(cat.in_progress, n);
    // Only a player of the game has a turn in it.
    if (count_players(g, caller_name(v)).caller_slot != 0) add_number(cat.your_turn, n);
    send_raw(s, ANSI_GREEN);
    print(s, "\nGame %i Ready To Go! ", n);
    read_plain_key(s);
  }
  sort_numbers(cat.involved);
  sort_numbers(cat.need_players);
  sort_numbers(cat.in_progress);
  sort_numbers(cat.your_turn);
}

#include "lobby/select.h"

#include <string>

#include "endgame/view_menu.h"
#include "lobby/catalogue.h"
#include "lobby/create.h"
#include "play/prompts.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "store/game_files.h"
#include "visit.h"

// Said when the chosen game's file cannot be read as a game. The file is
// left for the sysop; the caller goes back to the menu after a key.
const char kDamagedGameMessage[] = "This Game File Is Damaged, Please Tell The Sysop ";

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// The number typed at "Enter Game Number :", as typed (at most 3 digits).
std::string read_game_number(Visit& v) {
  std::string digits;
  for (;;) {
    int key = read_key(v);
    if (key == kEnter) return digits;
    if (key == 0) key = read_key(v) == 'K' ? kBackspace : -1;  // left arrow
    if (key == kBackspace) {
      if (!digits.empty()) {
        print(v, "%c%c%c", 8, 32, 8);
        digits.pop_back();
      }
    } else if (key >= '0' && key <= '9' && digits.size() < 3) {
      print(v, "%c", key);
      digits.push_back(static_cast<char>(key));
    }
  }
}

}  // namespace

int select_game(Visit& v, std::string& name) {
  erase_line(v, 1, 21);
  print(v, "Enter Game Number :");
  send_raw(v, ANSI_CYAN);
  const std::string digits = read_game_number(v);

  const int value = digits.empty() ? 0 : std::stoi(digits);
  name = "GAME";
  if (value < 100) name += "0";
  if (value < 10) name += "0";
  name += digits + ".dat";
  erase_line(v, 1, 21);

  GameRead read = read_game(v, name);
  if (read == GameRead::missing) {
    print(v, "File Not Found ");
    read_plain_key(v);
    return -1;
  }
  if (read == GameRead::damaged) {
    print(v, "%s", kDamagedGameMessage);
    read_plain_key(v);
    return -1;
  }

  switch (v.game.status) {
    case 'c':
      show_game_screen(v, 0);
      game_view_menu(v, name);
      return -1;
    case 'w':
      sign_up(v, name);
      return -1;
    default:
      return 0;
  }
}

namespace {

struct Roll {
  int caller_slot = 0;  // 1 to 4, 0 when the caller is not signed up
  int players = 0;
  int start_votes = 0;
};

Roll count_players(const Visit& v) {
  Roll roll;
  const std::string_view caller = text_of(v.caller.name);
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = v.game.slots[k - 1];
    if (!slot_present(slot)) continue;
    ++roll.players;
    if (slot.vote == 'y') ++roll.start_votes;
    if (text_of(slot.name) == caller) roll.caller_slot = k;
  }
  return roll;
}

}  // namespace

void sign_up(Visit& v, const std::string& name) {
  GameCatalogue& cat = v.catalogue;
  GameRecord& g = v.game;
  const auto n = static_cast<std::int16_t>(game_number_of(name) > 0 ? game_number_of(name) : 0);

  send_raw(v, ANSI_CLS);
  send_raw(v, ANSI_CYAN);
  print(v, "\nMinimum Number Of Players : ");
  send_raw(v, ANSI_GREEN);
  print(v, "%i\n", g.min_players);
  send_raw(v, ANSI_CYAN);
  print(v, "Maximum Number Of Players : ");
  send_raw(v, ANSI_GREEN);
  print(v, "%i\n\n", g.max_players);
  send_raw(v, ANSI_CYAN);
  print(v, "Dictionary To Use:\n");
  send_raw(v, ANSI_GREEN);
  const char* description =
      g.dictionary >= 1 && g.dictionary <= 5 ? v.config.dictionaries[g.dictionary - 1].description : "";
  print(v, "%s", std::string(text_of(description, sizeof v.config.dictionaries[0].description)).c_str());

  send_raw(v, ANSI_YELLOW);
  print(v, "\n\nThe Following People Have Signed Up For Game %i:\n", n);
  for (const PlayerSlot& slot : g.slots) {
    if (!slot_present(slot)) continue;
    send_raw(v, ANSI_MAGENTA);
    print(v, "%s", std::string(text_of(slot.name)).c_str());
    send_raw(v, ANSI_CYAN);
    print(v, slot.vote == 'y' ? "  Votes To Start The Game Now\n"
                              : "  Votes To Wait For More Players To Join\n");
  }
  const Roll before = count_players(v);

  send_raw(v, ANSI_YELLOW);
  print(v, before.caller_slot != 0 ? "\nRemove Yourself From This Game <Y/N>? "
                                   : "\nJoin This Game <Y/N>? ");
  const char answer = read_choice(v, 'y', 'n');
  if (before.caller_slot == 0 && answer == 'n') return;

  bool joined = false;
  bool left = false;
  if (before.caller_slot != 0 && answer == 'n') {
    print(v, "\nChange Your Vote <Y/N> ");
    if (read_choice(v, 'y', 'n') == 'n') {
      g.last_activity = static_cast<std::uint16_t>(v.today - 1);
      write_game(v, name);
      return;
    }
    g.slots[before.caller_slot - 1].vote = ask_start_vote(v);
  } else if (before.caller_slot != 0) {
    set_text(g.slots[before.caller_slot - 1].name, kNoPlayer);
    left = true;
  } else if (cat.joined_count >= kMaxJoined) {
    ansi_goto(v, 1, 20);
    print(v, "You May Only Join 5 Games ");
    read_plain_key(v);
  } else {
    int slot = 0;
    for (int k = 1; k <= 3 && slot == 0; ++k) {
      if (!slot_present(g.slots[k - 1])) slot = k;
    }
    // Slot 4 only when it is free: a waiting game never holds four players
    // at rest, but a game file from elsewhere might, and its player must not
    // be overwritten. Such a game is full and starts below.
    if (slot == 0 && !slot_present(g.slots[3])) slot = 4;
    if (slot != 0) {
      set_text(g.slots[slot - 1].name, text_of(v.caller.name));
      g.slots[slot - 1].vote = slot == 4 ? 'y' : ask_start_vote(v);
      joined = true;
    }
  }

  const Roll after = count_players(v);
  const bool starts = after.players > 0 &&
                      (after.players == g.max_players || after.start_votes >= g.min_players);
  if (starts) {
    for (PlayerSlot& slot : g.slots) slot.played_day = static_cast<std::uint16_t>(v.today - 1);
    g.status = 'i';
  }

  // The game is stored (or deleted) before the caller is told and before the
  // catalogue changes, so a change made meanwhile on another node leaves both
  // as they were.
  if (after.players == 0) {
    delete_game(v, name);
    print(v, "\nGame %i Deleted", n);
    read_plain_key(v);
    remove_number(cat.involved, n);
    remove_number(cat.need_players, n);
    --cat.joined_count;
    return;
  }
  g.last_activity = v.today;
  write_game(v, name);

  if (joined) {
    ++cat.joined_count;
    add_number(cat.involved, n);
  }
  if (left) {
    --cat.joined_count;
    remove_number(cat.involved, n);
  }
  if (starts) {
    remove_number(cat.need_players, n);
    add_number(cat.in_progress, n);
    // Only a player of the game has a turn in it.
    if (after.caller_slot != 0) add_number(cat.your_turn, n);
    send_raw(v, ANSI_GREEN);
    print(v, "\nGame %i Ready To Go! ", n);
    read_plain_key(v);
  }
  sort_numbers(cat.involved);
  sort_numbers(cat.need_players);
  sort_numbers(cat.in_progress);
  sort_numbers(cat.your_turn);
}

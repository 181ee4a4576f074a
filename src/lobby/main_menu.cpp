#include "lobby/main_menu.h"

#include <string>

#include "lobby/create.h"
#include "lobby/select.h"
#include "screen/ansi.h"
#include "screen/splash.h"
#include "startup/exit.h"
#include "visit.h"

namespace {

// One list line: the heading (padded so the numbers start in column 32),
// then every number of the list with a blank after it.
void print_list_line(Visit& v, const char* heading, const std::int16_t (&list)[25]) {
  send_raw(v, ANSI_YELLOW);
  print(v, "%s", heading);
  send_raw(v, ANSI_MAGENTA);
  std::string numbers;
  for (std::int16_t n : list) {
    if (n > 0) numbers += std::to_string(n) + " ";
  }
  print(v, "%s\n", numbers.c_str());
}

}  // namespace

int main_menu(Visit& v, std::string& name) {
  send_raw(v, ANSI_CLS);
  send_raw(v, ANSI_YELLOW);
  ansi_goto(v, 26, 1);
  print(v, "VORMELIN v0.5 (Beta Test)");
  ansi_goto(v, 1, 7);
  const GameCatalogue& c = v.catalogue;
  print_list_line(v, "Games That Need More Players : ", c.need_players);
  print_list_line(v, "Games You Are Involved In :    ", c.involved);
  print_list_line(v, "It Is Your Turn In Games :     ", c.your_turn);
  print_list_line(v, "Games In Progress :            ", c.in_progress);
  print_list_line(v, "Completed Games   :            ", c.completed);
  send_raw(v, ANSI_YELLOW);
  print(v, "\n<C>reate a New Game\n<S>elect a Game\n<H>elp\n<Q>uit\n\nChoice: (CSHQ)?");

  for (;;) {
    int key = read_key(v);
    // An extended key (an arrow, a function key) is one key press: its second
    // code is not read as a letter, so the up arrow ('H') is no help request.
    if (key == 0) {
      read_key(v);
      continue;
    }
    switch (fold_lower(key)) {
      case 'c':
        create_game(v);
        return -1;
      case 's':
        return select_game(v, name);
      case 'h':
        show_help(v);
        return -1;
      case 'q':
        exit_door(v);
      default:
        break;  // any other key is ignored
    }
  }
}

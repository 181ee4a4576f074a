#include "lobby/main_menu.h"

#include <string>

#include "lobby/create.h"
#include "lobby/select.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "screen/splash.h"
#include "visit.h"

namespace {

// One list line: the heading (padded so the numbers start in column 32),
// then every number of the list with a blank after it.
void print_list_line(Screen& s, const char* heading, const std::int16_t (&list)[25]) {
  send_raw(s, ANSI_YELLOW);
  print(s, "%s", heading);
  send_raw(s, ANSI_MAGENTA);
  std::string numbers;
  for (std::int16_t n : list) {
    if (n > 0) numbers += std::to_string(n) + " ";
  }
  print(s, "%s\n", numbers.c_str());
}

}  // namespace

MenuResult main_menu(Visit& v) {
  Screen& s = v.screen;
  send_raw(s, ANSI_CLS);
  send_raw(s, ANSI_YELLOW);
  ansi_goto(s, 26, 1);
  print(s, "VORMELIN v0.5 (Beta Test)");
  ansi_goto(s, 1, 7);
  const GameCatalogue& c = v.catalogue;
  print_list_line(s, "Games That Need More Players : ", c.need_players);
  print_list_line(s, "Games You Are Involved In :    ", c.involved);
  print_list_line(s, "It Is Your Turn In Games :     ", c.your_turn);
  print_list_line(s, "Games In Progress :            ", c.in_progress);
  print_list_line(s, "Completed Games   :            ", c.completed);
  send_raw(s, ANSI_YELLOW);
  print(s, "\n<C>reate a New Game\n<S>elect a Game\n<H>elp\n<Q>uit\n\nChoice: (CSHQ)?");

  for (;;) {
    // An extended key (an arrow, a function key) is one key press: its code
    // is not read as a letter, so the up arrow ('H') is no help request.
    switch (fold_lower(read_plain_key(s))) {
      case 'c':
        create_game(v);
        return MenuResult::again;
      case 's':
        return select_game(v) == 0 ? MenuResult::play : MenuResult::again;
      case 'h':
        note_problem(v, show_help(s));
        return MenuResult::again;
      case 'q':
        return MenuResult::quit;
      default:
        break;  // any other key is ignored
    }
  }
}

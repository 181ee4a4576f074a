#include "endgame/view_menu.h"

#include <string>

#include "endgame/results.h"
#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "store/game_store.h"
#include "visit.h"

namespace {

void draw_view_menu(Screen& s) {
  ansi_goto(s, "39", "16");
  menu_choice(s, "H", "istory  ");
  menu_choice(s, "W", "inner");
  ansi_goto(s, "39", "17");
  menu_choice(s, "Q", "uit ");
  menu_prompt(s, "Choice: (H,W,Q)? ");
}

}  // namespace

void game_view_menu(Visit& v) {
  for (;;) {
    draw_view_menu(v.screen);
    switch (fold_lower(read_plain_key(v.screen))) {
      case 'h':
        show_history(v);
        show_game_screen(v, 0);
        break;
      case 'w':
        show_final_results(v);
        // For a game still running the message stays on row 1 until the
        // menu's prompt replaces it.
        if (v.game.record.status == 'c') show_game_screen(v, 0);
        break;
      case 'q':
        return;
      default:
        break;
    }
  }
}

void show_history(Visit& v) {
  Screen& s = v.screen;
  send_raw(s, ANSI_CLS);
  send_raw(s, ANSI_MAGENTA);
  auto text = files::read_text(history_file_name(v.game.number()));
  if (!text) return;

  // Pages of 23 lines; each page goes out in one write before the wait.
  std::string page = "\r";
  int lines = 0;
  for (char c : shown_text(*text, true)) {
    page.push_back(c);
    if (c != '\n' || ++lines < 23) continue;
    lines = 0;
    send_raw(s, page);
    page.clear();
    send_raw(s, ANSI_CYAN);
    print(s, "More <Y/N>? ");
    char key = fold_lower(read_plain_key(s));
    print(s, "\n");
    if (key == 'n') return;
    send_raw(s, ANSI_MAGENTA);
  }
  send_raw(s, page);
  read_plain_key(s);
}

#include "endgame/view_menu.h"

#include <string>

#include "endgame/results.h"
#include "platform/files.h"
#include "play/prompts.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "store/game_files.h"
#include "visit.h"

namespace {

void draw_view_menu(Visit& v) {
  ansi_goto(v, "39", "16");
  menu_choice(v, "H", "istory  ");
  menu_choice(v, "W", "inner");
  ansi_goto(v, "39", "17");
  menu_choice(v, "Q", "uit ");
  menu_prompt(v, "Choice: (H,W,Q)? ");
}

}  // namespace

void game_view_menu(Visit& v, std::string& name) {
  for (;;) {
    draw_view_menu(v);
    switch (fold_lower(read_plain_key(v))) {
      case 'h':
        show_history(v, name);
        show_game_screen(v, 0);
        break;
      case 'w':
        show_final_results(v);
        // For a game still running the message stays on row 1 until the
        // menu's prompt replaces it.
        if (v.game.status == 'c') show_game_screen(v, 0);
        break;
      case 'q':
        return;
      default:
        break;
    }
  }
}

void show_history(Visit& v, std::string& name) {
  std::string history = history_name(name);
  send_raw(v, ANSI_CLS);
  send_raw(v, ANSI_MAGENTA);
  auto text = files::read_text(history);
  // The caller gets the name back with its extension in capitals.
  if (name.size() >= 11) name.replace(8, 3, "DAT");
  if (!text) return;

  // Pages of 23 lines; each page goes out in one write before the wait.
  std::string page = "\r";
  int lines = 0;
  for (char c : *text) {
    page.push_back(c);
    if (c != '\n' || ++lines < 23) continue;
    lines = 0;
    send_raw(v, page);
    page.clear();
    send_raw(v, ANSI_CYAN);
    print(v, "More <Y/N>? ");
    char key = fold_lower(read_plain_key(v));
    print(v, "\n");
    if (key == 'n') return;
    send_raw(v, ANSI_MAGENTA);
  }
  send_raw(v, page);
  read_plain_key(v);
}

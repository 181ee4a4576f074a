#include "endgame/view_menu.h"

#include <string>

#include "endgame/results.h"
#include "platform/text_file.h"
#include "screen/ansi.h"
#include "screen/pager.h"
#include "screen/prompts.h"
#include "store/game_store.h"
#include "visit.h"

namespace {

constexpr std::int64_t kHistoryShown = 64 * 1024;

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
  files::TextFile text;
  std::string why;
  if (!text.open(history_file_name(v.game.number()), &why)) {
    note_problem(v, why);
    return;
  }
  // A history is shown from its last 64 KB at most, whatever its size.
  const bool cut = text.keep_last(kHistoryShown);
  page_text(s, text, true, cut ? "(This History Is Long: Only Its Last 64 KB Are Shown)\n" : "");
}

#include "screen/splash.h"

#include <optional>
#include <string>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/art.h"
#include "visit.h"

namespace {

// Two words from the letters of VORMELIN, crossing at their third letters.
// The crossing letters differ (M and V), so the square visibly flickers.
constexpr const char kVertical[] = "LEMON";
constexpr const char kHorizontal[] = "NOVEL";
static_assert(kVertical[2] != kHorizontal[2]);

constexpr const char* kVerticalRows[] = {"1", "6", "11", "16", "21"};
constexpr const char* kHorizontalColumns[] = {"21", "29", "37", "45", "53"};
constexpr int kFlickerMs = 400;
constexpr int kHelpPageLines = 23;

// Reads one key press. An extended key (a cursor key, Page Down) comes as a
// zero and a code; both are taken, so the code ('H' for Up, 'Q' for Page
// Down) is not left behind to be read as a menu choice afterwards.
int take_key_press(Visit& v) {
  int key = read_key(v);
  if (key == 0) {
    read_key(v);
    return 0;
  }
  return key;
}

void show_crossing(Visit& v, char letter) {
  ansi_goto(v, "37", "11");
  draw_glyph(v, letter);
  ansi_goto(v, "1", "1");
  v.term->sleep_ms(kFlickerMs);
}

}  // namespace

void play_splash(Visit& v) {
  send_raw(v, ANSI_CLS);
  for (int i = 0; i < 5; ++i) {
    ansi_goto(v, "37", kVerticalRows[i]);
    draw_glyph(v, kVertical[i]);
  }
  for (int i = 0; i < 5; ++i) {
    ansi_goto(v, kHorizontalColumns[i], "11");
    draw_glyph(v, kHorizontal[i]);
  }
  // The key test comes only after a full cycle, so both crossing letters
  // are always seen at least once.
  do {
    show_crossing(v, kVertical[2]);
    show_crossing(v, kHorizontal[2]);
  } while (!v.term->key_waiting());
  take_key_press(v);
}

void show_help(Visit& v) {
  send_raw(v, ANSI_CLS);
  print(v, "%s", ANSI_MAGENTA);
  // Text mode: CRs dropped, a Ctrl-Z ends the text. A byte 255 is an
  // ordinary character here and is shown like any other.
  std::optional<std::string> text = files::read_text("help.txt");
  if (!text) return;
  print(v, "\r");
  // The text goes out a page at a time, each page in one write.
  std::string page;
  int lines = 0;
  for (char c : *text) {
    page.push_back(c);
    if (c != '\n' || ++lines < kHelpPageLines) continue;
    page += ANSI_CYAN;
    page += "More <Y/N>? ";
    send_raw(v, page);
    page.clear();
    char key = fold_lower(take_key_press(v));
    print(v, "\n");
    if (key == 'n') return;
    print(v, "%s", ANSI_MAGENTA);
    lines = 0;
  }
  send_raw(v, page);
  take_key_press(v);
}

#include "screen/splash.h"

#include <optional>
#include <string>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/art.h"
#include "platform/terminal.h"
#include "screen/prompts.h"
#include "screen/screen.h"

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

void show_crossing(Screen& s, char letter) {
  ansi_goto(s, "37", "11");
  draw_glyph(s, letter);
  ansi_goto(s, "1", "1");
  s.term->sleep_ms(kFlickerMs);
}

}  // namespace

void play_splash(Screen& s) {
  send_raw(s, ANSI_CLS);
  for (int i = 0; i < 5; ++i) {
    ansi_goto(s, "37", kVerticalRows[i]);
    draw_glyph(s, kVertical[i]);
  }
  for (int i = 0; i < 5; ++i) {
    ansi_goto(s, kHorizontalColumns[i], "11");
    draw_glyph(s, kHorizontal[i]);
  }
  // The key test comes only after a full cycle, so both crossing letters
  // are always seen at least once.
  do {
    show_crossing(s, kVertical[2]);
    show_crossing(s, kHorizontal[2]);
  } while (!s.term->key_waiting());
  read_plain_key(s);
}

void show_help(Screen& s) {
  send_raw(s, ANSI_CLS);
  print(s, "%s", ANSI_MAGENTA);
  // Text mode: CRs dropped, a Ctrl-Z ends the text. A byte 255 is an
  // ordinary character here and is shown like any other.
  std::optional<std::string> text = files::read_text("help.txt");
  if (!text) return;
  print(s, "\r");
  // The text goes out a page at a time, each page in one write.
  std::string page;
  int lines = 0;
  for (char c : *text) {
    page.push_back(c);
    if (c != '\n' || ++lines < kHelpPageLines) continue;
    page += ANSI_CYAN;
    page += "More <Y/N>? ";
    send_raw(s, page);
    page.clear();
    char key = fold_lower(read_plain_key(s));
    print(s, "\n");
    if (key == 'n') return;
    print(s, "%s", ANSI_MAGENTA);
    lines = 0;
  }
  send_raw(s, page);
  read_plain_key(s);
}

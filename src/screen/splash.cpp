#include "screen/splash.h"

#include <optional>
#include <string>

#include "platform/text_file.h"
#include "screen/ansi.h"
#include "screen/art.h"
#include "screen/pager.h"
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

std::string show_help(Screen& s) {
  send_raw(s, ANSI_CLS);
  print(s, "%s", ANSI_MAGENTA);
  // Text mode: CRs dropped, a Ctrl-Z ends the text. A byte 255 is an
  // ordinary character here and is shown like any other: the help is the
  // sysop's own text, colour codes and all.
  files::TextFile text;
  std::string why;
  if (!text.open("help.txt", &why)) {
    return why.empty() ? "Help file help.txt is missing: shown as an empty screen"
                       : "Help file " + why + ": shown as an empty screen";
  }
  page_text(s, text, false);
  return {};
}

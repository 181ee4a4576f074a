#include "screen/game_screen.h"

#include <cstring>
#include <string>

#include "screen/ansi.h"
#include "screen/art.h"
#include "screen/screen.h"
#include "store/record.h"
#include "store/text.h"

namespace {

// Panel colours of player slots 1 to 4.
const char* const kPanelColour[4] = {ANSI_YELLOW, ANSI_MAGENTA, ANSI_CYAN, ANSI_GREEN};

}  // namespace

void show_board_letters(Screen& s, const char* board) {
  ansi_goto(s, "1", "1");
  send_raw(s, ANSI_TILE);
  ansi_goto(s, "2", "4");
  // One absolute move to the board's top left corner, then relative moves
  // only: two columns a square, one row down and thirty back a row. The
  // whole board goes out in one write so it does not flicker on a slow line.
  std::string out;
  out.reserve(1024);
  for (int cell = 0; cell < kBoardCells; ++cell) {
    if (static_cast<unsigned char>(board[cell]) > '5') {
      out.push_back(' ');
      out.push_back(board[cell]);
    } else {
      // An empty square keeps what the background drew.
      out += ANSI_RIGHT2;
    }
    if ((cell + 1) % 15 == 0) {
      out += ANSI_DOWN1;
      out += ANSI_LEFT30;
    }
  }
  send_raw(s, out);
  ansi_goto(s, "1", "1");
  send_raw(s, ANSI_PLAIN_BLACK);
  send_raw(s, ANSI_YELLOW);
}

void show_player_panels(Screen& s, const GameRecord& game) {
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = game.slots[k - 1];
    if (text_of(slot.name) == kNoPlayer) continue;
    send_raw(s, kPanelColour[k - 1]);
    // Names and words are data, never formats: a % in a name shows as is.
    ansi_goto(s, 52, 3 * k);
    send_raw(s, safe_text(text_of(slot.name)));
    ansi_goto(s, 52, 3 * k + 1);
    print(s, "Last Play: ");
    send_raw(s, safe_text(text_of(slot.last_word)));
    ansi_goto(s, 52, 3 * k + 2);
    print(s, "Scored: %i  Total: %i", slot.last_points, slot.total_score);
  }
}

void show_rack(Screen& s, const GameRecord& game, int player) {
  if (player < 1 || player > 4) return;
  static const char* const kColumns[7] = {"1", "9", "17", "25", "33", "41", "49"};
  const char* rack = game.slots[player - 1].rack;
  for (int i = 0; i < 7; ++i) {
    ansi_goto(s, kColumns[i], "20");
    // An empty position ('0') draws nothing; what stood there stays.
    draw_glyph(s, rack[i]);
  }
}

void draw_game_screen(Screen& s, const GameRecord& game, int player) {
  send_raw(s, text_of(s.art.board_screen));
  show_board_letters(s, game.board);
  show_player_panels(s, game);
  if (player >= 1 && player <= 4) show_rack(s, game, player);
}

// Art and help files as any file may be: packed pieces (tag, length, bytes)
// become a.ans to z.ans (tags 0 to 25), title.ans (26), scramble.ans (27) and
// help.txt (28). The loader keeps each buffer terminated inside its size, and
// the screens that send them (the title, the splash, the game screen with a
// rack, every page of the help) stay inside the buffers.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "screen/ansi.h"
#include "screen/art.h"
#include "screen/game_screen.h"
#include "screen/splash.h"
#include "store/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  Visit& v = door.v;
  for (const fuzz::Piece& p : fuzz::unpack(std::string_view(reinterpret_cast<const char*>(data), size), 40)) {
    const int tag = p.tag % 29;
    std::string name = tag < 26 ? std::string(1, static_cast<char>('a' + tag)) + ".ans"
                       : tag == 26 ? "title.ans"
                       : tag == 27 ? "scramble.ans"
                                   : "help.txt";
    fuzz::write_file(name, p.bytes);
  }
  load_art_files(v.screen.art);
  for (const auto& glyph : v.screen.art.letter_glyphs) fuzz::check_terminated(glyph, "a glyph lost its terminator");
  fuzz::check_terminated(v.screen.art.title_screen, "the title screen lost its terminator");
  fuzz::check_terminated(v.screen.art.board_screen, "the board screen lost its terminator");
  for (char c = 'A'; c <= 'Z'; ++c) draw_glyph(v.screen, c);
  draw_glyph(v.screen, '0');
  send_raw(v.screen, std::string_view(v.screen.art.title_screen, strnlen(v.screen.art.title_screen, sizeof v.screen.art.title_screen)));

  v.game.record = new_game_record("FUZZ", 'y', 2, 4, 1, 34000);
  set_text(v.game.record.slots[0].rack, "ABCXYZ0");
  show_game_screen(v, 1);

  door.term.push_keys(std::string(1, ' ') + std::string(200, 'y'));
  try {
    play_splash(v.screen);
    show_help(v.screen);
  } catch (const EndVisit&) {
    // A help text longer than the keys given: the caller has gone.
  }
  return 0;
}

// Art files as any file may be: packed pieces (tag, length, bytes) become
// a.ans to z.ans (tags 0 to 25), title.ans (26) and scramble.ans (27). The
// loader keeps each buffer terminated inside its size, and drawing every
// glyph and sending the title screen stays inside the buffers.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "screen/ansi.h"
#include "screen/art.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  Visit& v = door.v;
  for (const fuzz::Piece& p : fuzz::unpack(std::string_view(reinterpret_cast<const char*>(data), size), 40)) {
    const int tag = p.tag % 28;
    std::string name = tag < 26 ? std::string(1, static_cast<char>('a' + tag)) + ".ans"
                                : (tag == 26 ? "title.ans" : "scramble.ans");
    fuzz::write_file(name, p.bytes);
  }
  try {
    load_art_files(v);
    for (const auto& glyph : v.art.letter_glyphs) fuzz::check_terminated(glyph, "a glyph lost its terminator");
    fuzz::check_terminated(v.art.title_screen, "the title screen lost its terminator");
    fuzz::check_terminated(v.art.board_screen, "the board screen lost its terminator");
    for (char c = 'A'; c <= 'Z'; ++c) draw_glyph(v, c);
    draw_glyph(v, '0');
    send_raw(v, std::string_view(v.art.title_screen, strnlen(v.art.title_screen, sizeof v.art.title_screen)));
  } catch (const EndVisit&) {
    // A missing art file may stop the visit with its message.
  }
  return 0;
}

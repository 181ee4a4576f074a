#include "screen/art.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/files.h"
#include "screen/ansi.h"
#include "visit.h"

namespace {

// Reads one art file in text mode into a zero-terminated buffer of `size`
// bytes, keeping at most size - 1 bytes so the terminator always fits.
// A missing file leaves an empty picture and tells the sysop: the visit goes
// on without that picture rather than stopping the caller at the door.
void load_one(Visit& v, const std::string& name, char* buffer, std::size_t size) {
  std::memset(buffer, 0, size);
  std::optional<std::string> text = files::read_text(name, size - 1);
  if (!text) {
    v.console->note("Art file " + name + " is missing: shown as an empty picture");
    return;
  }
  std::memcpy(buffer, text->data(), text->size());
}

}  // namespace

void load_art_files(Visit& v) {
  for (int i = 0; i < 26; ++i) {
    std::string name(1, static_cast<char>('a' + i));
    name += ".ans";
    load_one(v, name, v.art.letter_glyphs[i], sizeof v.art.letter_glyphs[i]);
  }
  load_one(v, "title.ans", v.art.title_screen, sizeof v.art.title_screen);
  load_one(v, "scramble.ans", v.art.board_screen, sizeof v.art.board_screen);
}

void draw_glyph(Visit& v, char letter) {
  if (letter < 'A' || letter > 'Z') return;  // '0' is an empty rack position
  const char* glyph = v.art.letter_glyphs[letter - 'A'];
  std::size_t length = strnlen(glyph, sizeof v.art.letter_glyphs[0]);
  // Each line end becomes "one row down, seven columns back", so the glyph
  // needs only its top left corner placed. The rest goes out as it stands,
  // in one write.
  std::string out;
  out.reserve(length + 32);
  for (std::size_t i = 0; i < length; ++i) {
    if (glyph[i] == '\n') {
      out += ANSI_DOWN1;
      out += ANSI_LEFT7;
    } else {
      out.push_back(glyph[i]);
    }
  }
  send_raw(v, out);
}

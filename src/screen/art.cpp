#include "screen/art.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/screen.h"

namespace {

// Reads one art file in text mode into a zero-terminated buffer of `size`
// bytes, keeping at most size - 1 bytes so the terminator always fits.
// A missing file leaves an empty picture: the visit goes on without that
// picture rather than stopping the caller at the door.
// Empty when the picture was read; otherwise what the sysop is told.
std::string load_one(const std::string& name, char* buffer, std::size_t size) {
  std::memset(buffer, 0, size);
  std::string why;
  std::optional<std::string> text = files::read_text(name, size - 1, &why);
  if (!text) {
    return why.empty() ? "Art file " + name + " is missing: shown as an empty picture"
                       : "Art file " + why + ": shown as an empty picture";
  }
  std::memcpy(buffer, text->data(), text->size());
  return {};
}

}  // namespace

std::vector<std::string> load_art_files(ArtBuffers& art) {
  std::vector<std::string> problems;
  auto load = [&](const std::string& name, char* buffer, std::size_t size) {
    std::string problem = load_one(name, buffer, size);
    if (!problem.empty()) problems.push_back(problem);
  };
  for (int i = 0; i < 26; ++i) {
    std::string name(1, static_cast<char>('a' + i));
    name += ".ans";
    load(name, art.letter_glyphs[i], sizeof art.letter_glyphs[i]);
  }
  load("title.ans", art.title_screen, sizeof art.title_screen);
  load("scramble.ans", art.board_screen, sizeof art.board_screen);
  return problems;
}

void draw_glyph(Screen& s, char letter) {
  if (letter < 'A' || letter > 'Z') return;  // '0' is an empty rack position
  const char* glyph = s.art.letter_glyphs[letter - 'A'];
  std::size_t length = strnlen(glyph, sizeof s.art.letter_glyphs[0]);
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
  send_raw(s, out);
}

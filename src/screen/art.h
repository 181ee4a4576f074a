// Screen art held in memory: the letter glyphs, the title screen and the
// board background, loaded once at start-up.
#pragma once

#include <string>
#include <vector>

struct Screen;

struct ArtBuffers {
  char letter_glyphs[26][200];
  char title_screen[740];
  char board_screen[2661];
};

// Reads a.ans to z.ans, title.ans and scramble.ans. A missing file leaves an
// empty picture; the result says which ones were missing, for the sysop.
std::vector<std::string> load_art_files(ArtBuffers& art);
// Draws one letter's glyph with its top left corner at the cursor; '0'
// (an empty rack position) and anything but A to Z draw nothing.
void draw_glyph(Screen& s, char letter);

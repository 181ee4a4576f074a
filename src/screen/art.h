// Screen art held in memory: the letter glyphs, the title screen and the
// board background, loaded once at start-up.
#pragma once

struct Visit;

struct ArtBuffers {
  char letter_glyphs[26][200];
  char title_screen[740];
  char board_screen[2661];
};

// Reads a.ans to z.ans, title.ans and scramble.ans into v.art.
void load_art_files(Visit& v);
// Draws one letter's glyph with its top left corner at the cursor; '0'
// (an empty rack position) and anything but A to Z draw nothing.
void draw_glyph(Visit& v, char letter);

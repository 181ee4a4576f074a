// The intro splash and the help viewer.
#pragma once

struct Screen;

// Builds the two crossing words and flickers their shared square until a key.
void play_splash(Screen& s);
// Pages help.txt, 23 lines a page.
void show_help(Screen& s);

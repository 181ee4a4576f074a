// The intro splash and the help viewer.
#pragma once

#include <string>

struct Screen;

// Builds the two crossing words and flickers their shared square until a key.
void play_splash(Screen& s);
// Pages help.txt, 23 lines a page. Empty when it was shown; otherwise what
// the sysop is told (a missing help.txt shows an empty screen, as a missing
// art file shows an empty picture).
std::string show_help(Screen& s);

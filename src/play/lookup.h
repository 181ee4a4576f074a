// Looking words up in the current game's dictionary, as the turn's screens
// need it.
#pragma once

struct Visit;

// 0 when the word is in the dictionary the current game uses; nonzero when
// it is not (the sign of the list's last comparison). A dictionary that
// cannot be used shows "Unable To Find Dictionary", waits for a key and ends
// the visit.
int lookup_word(Visit& v, const char* word);

// Looking words up in the game's dictionary.
#pragma once

struct Visit;

// 0 when the word is in the dictionary the current game uses; negative when
// the search stopped at a word that sorts after it, positive when it ran off
// the end. A dictionary that cannot be found shows "Unable To Find
// Dictionary", waits for a key and ends the visit.
int lookup_word(Visit& v, const char* word);

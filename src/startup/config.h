// vormel.cfg: the dictionaries games may use and how words are looked up.
#pragma once

#include <string>
#include <vector>

#include "store/config.h"

struct Visit;

// Reads vormel.cfg into v.config. A missing or unreadable file is noted for
// the sysop (console and log), shows "\nUnable to find VORMEL.CFG file",
// waits for a key and ends the visit.
//
// dictionary_count is the number of dictionaries the file actually lists
// (at most 5, as many as its count line asks for). Returns notes for the
// sysop: a count line that said otherwise, a file that lists no dictionary,
// and each listed dictionary whose word list is not in the door directory
// (it stays offered, so the fault shows).
std::vector<std::string> read_config(Visit& v);

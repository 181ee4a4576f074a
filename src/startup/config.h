// vormel.cfg: the dictionaries games may use and how words are looked up.
#pragma once

#include "store/config.h"

struct Visit;

// Reads vormel.cfg into v.config. A missing file shows
// "\nUnable to find VORMEL.CFG file", waits for a key and ends the visit.
void read_config(Visit& v);

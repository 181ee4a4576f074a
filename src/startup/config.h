// vormel.cfg: the dictionaries games may use and how words are looked up.
#pragma once

#include <cstdint>

struct Visit;

struct DictionaryEntry {
  char file_name[13];
  char description[76];
};

struct DoorConfig {
  char search_mode;               // 'Y' or 'y': bisection; anything else: scan
  std::int16_t dictionary_count;  // first character of line 6 minus '0'
  DictionaryEntry dictionaries[5];
};

// Reads vormel.cfg into v.config. A missing file shows
// "\nUnable to find VORMEL.CFG file", waits for a key and ends the visit.
void read_config(Visit& v);

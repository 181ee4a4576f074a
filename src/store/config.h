// vormel.cfg as read: the dictionaries games may use and how words are
// looked up in them.
#pragma once

#include <cstdint>

struct DictionaryEntry {
  char file_name[13];
  char description[76];
};

struct DoorConfig {
  char search_mode;               // 'Y' or 'y': bisection; anything else: scan
  std::int16_t dictionary_count;  // first character of line 6 minus '0'
  DictionaryEntry dictionaries[5];
};

// The door's configuration as vormel.cfg gives it: how words are looked up
// and the dictionaries games may use. Plain data; startup/config.h reads it.
#pragma once

#include <cstdint>

inline constexpr int kMaxDictionaries = 5;

struct DictionaryEntry {
  char file_name[13];
  char description[76];
};

struct DoorConfig {
  char search_mode;               // 'Y' or 'y': bisection; anything else: scan
  std::int16_t dictionary_count;  // the entries present, 0 to 5
  DictionaryEntry dictionaries[kMaxDictionaries];
};

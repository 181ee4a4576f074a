// Game records as the bytes of their files, for tests that write game files
// or compare what was stored.
#pragma once

#include <string>

#include "store/record.h"

inline std::string record_bytes(const GameRecord& r) {
  RecordBytes b = encode_record(r);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

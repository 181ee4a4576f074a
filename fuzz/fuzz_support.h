// What every fuzz target shares: a visit wired to a scripted caller in a
// scratch directory of its own, a way to cut one input into several files,
// and a check that stops the run loudly when an invariant breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "visit.h"

namespace fuzz {

// One visit's seams and records. The first one made moves the process into a
// fresh scratch directory, where the readers find the files the input
// becomes; every new FuzzDoor empties that directory first.
struct FuzzDoor {
  FuzzDoor();
  ScriptedTerminal term;
  LocalConsole console;
  FixedClock clock{1994, 12, 26};
  LcgRandom random;
  Visit v;
};

void write_file(const std::string& name, std::string_view bytes);
// The file's bytes, or nothing when it is missing ("\x01missing" marks that).
std::string read_file(const std::string& name);
bool file_exists(const std::string& name);

// One piece of a packed input: a tag byte, a 16-bit little-endian length,
// then that many bytes (fewer when the input ends first).
struct Piece {
  unsigned char tag;
  std::string_view bytes;
};
std::vector<Piece> unpack(std::string_view data, std::size_t max_pieces);
// The inverse, for writing seeds.
std::string pack(const std::vector<std::pair<unsigned char, std::string>>& pieces);

// Stops the run with a message: libFuzzer keeps the input that did it.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}
// A fixed-size text field must keep its terminator inside the field.
template <std::size_t N>
void check_terminated(const char (&field)[N], const char* what) {
  bool found = false;
  for (char c : field) found = found || c == '\0';
  check(found, what);
}

}  // namespace fuzz

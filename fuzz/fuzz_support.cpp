/*
 * Gives a fuzz run one temporary working directory and turns input bytes into files there.
 * Building a FuzzDoor creates that directory on first use, empties it and wires the visit to its
 * scripted parts. The file helpers take relative names, so a FuzzDoor must exist before they are
 * called.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// A plain array, not a std::string: the clean-up at exit runs after static
// objects are gone.
char g_scratch[64];

const char* scratch_dir() {
  // The array starts zeroed, so an empty first byte means no directory exists yet; later calls
  // return the same path.
  if (g_scratch[0] == '\0') {
    std::snprintf(g_scratch, sizeof g_scratch, "/tmp/vormelin-fuzz-XXXXXX");
    if (::mkdtemp(g_scratch) == nullptr) fail("mkdtemp failed");
    fs::current_path(g_scratch);
    // The scratch directory goes with the process.
    std::atexit([] {
      std::error_code ignored;
      // Step out first, so that the directory being removed is not the current one.
      fs::current_path("/", ignored);
      fs::remove_all(g_scratch, ignored);
    });
  }
  return g_scratch;
}

}  // namespace

FuzzDoor::FuzzDoor() {
  const char* dir = scratch_dir();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry.path(), ignored);
  // These pointers refer to the door's own members, so the visit must not outlive the door.
  v.screen.term = &term;
  v.console = &console;
  v.clock = &clock;
  v.random = &random;
  v.program_path = "vormelin";
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "\x01missing";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& name) {
  std::error_code ignored;
  return fs::exists(name, ignored);
}

std::vector<Piece> unpack(std::string_view data, std::size_t max_pieces) {
  std::vector<Piece> pieces;
  while (data.size() >= 3 && pieces.size() < max_pieces) {
    const auto tag = static_cast<unsigned char>(data[0]);
    // Low byte first: bytes 5 and 1 give 5 + 256 = 261.
    std::size_t len = static_cast<unsigned char>(data[1]) | (static_cast<unsigned char>(data[2]) << 8);
    data.remove_prefix(3);
    if (len > data.size()) len = data.size();
    // The piece is a view into the caller's data, which must stay alive while pieces are used.
    pieces.push_back({tag, data.substr(0, len)});
    data.remove_prefix(len);
  }
  return pieces;
}

std::string pack(const std::vector<std::pair<unsigned char, std::string>>& pieces) {
  std::string out;
  for (const auto& [tag, bytes] : pieces) {
    out.push_back(static_cast<char>(tag));
    out.push_back(static_cast<char>(bytes.size() & 0xFF));
    out.push_back(static_cast<char>((bytes.size() >> 8) & 0xFF));
    out += bytes;
  }
  return out;
}

void fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz

/*
 * Makes a uniquely named directory under /tmp, fills it with the sample data if asked, and deletes
 * it with its contents on destruction. The methods that take a name build the full path through
 * file(), so they work whatever the current directory is.
 */
#include "support/door_dir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

DoorDir::DoorDir(bool with_data) {
  char pattern[] = "/tmp/vormelin-e2e-XXXXXX";
  // mkdtemp writes the final name over the X's, so pattern has to be a writable array.
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = made;
  std::error_code ec;
  if (with_data && fs::is_directory(VORMELIN_DATA_DIR, ec)) {
    for (const auto& entry : fs::directory_iterator(VORMELIN_DATA_DIR)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(path_) / entry.path().filename());
    }
  }
}

DoorDir::~DoorDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void DoorDir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file and an empty one both read as ""; DoorDir::exists tells them apart.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DoorDir::read(std::string_view name) const { return read_whole(file(name)); }

bool DoorDir::exists(std::string_view name) const { return fs::exists(file(name)); }

void DoorDir::remove(std::string_view name) const {
  std::error_code ignored;
  fs::remove(file(name), ignored);
}

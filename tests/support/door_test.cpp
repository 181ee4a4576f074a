/*
 * Wires a visit to the fixture's own terminal, console, clock and random source, and makes the
 * scratch directory the current one for the length of the test. The current directory belongs to
 * the whole process, so the constructor saves the old one before changing it and the destructor
 * puts it back.
 */
#include "support/door_test.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

DoorTest::DoorTest() {
  old_dir_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  v.screen.term = &term;
  v.console = &console;
  v.clock = &clock;
  v.random = &random;
  v.program_path = "vormelin";
}

// This body runs before the members are destroyed, so the process has already left the scratch
// directory when scratch deletes it.
DoorTest::~DoorTest() { std::filesystem::current_path(old_dir_); }

void DoorTest::write_file(const std::string& name, std::string_view bytes) { scratch.write(name, bytes); }

std::string DoorTest::read_file(const std::string& name) { return scratch.read(name); }

bool DoorTest::file_exists(const std::string& name) { return scratch.exists(name); }

void DoorTest::copy_data_file(const std::string& name, const std::string& as) {
  std::filesystem::copy_file(data_path(name), dir + "/" + (as.empty() ? name : as),
                             std::filesystem::copy_options::overwrite_existing);
}

std::string data_path(const std::string& name) { return std::string(VORMELIN_DATA_DIR) + "/" + name; }

std::string visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 27) {
      out += "\\e";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c > 126) {
      char buf[8];
      // Takes the remaining control bytes and everything from 127 up: 0xDB becomes the four
      // characters \xDB.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// A test fixture for driving the door through the scripted terminal in a
// fresh scratch door directory of its own (the current directory while the
// test runs).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "support/door_dir.h"
#include "visit.h"

class DoorTest : public ::testing::Test {
 protected:
  DoorTest();
  ~DoorTest() override;

  // Queues keys for the scripted caller.
  void keys(std::string_view k) { term.push_keys(k); }
  // Everything the caller was sent so far (and forgets it).
  std::string take_output() { return term.take_output(); }
  // Writes a file into the scratch directory.
  void write_file(const std::string& name, std::string_view bytes);
  std::string read_file(const std::string& name);
  bool file_exists(const std::string& name);
  // Copies a file of the bundled sample data into the scratch directory.
  void copy_data_file(const std::string& name, const std::string& as = "");
  // Runs f, expecting the visit to end (EndVisit) with this reason.
  template <class F>
  void expect_end(EndReason reason, F&& f) {
    try {
      f();
      ADD_FAILURE() << "the visit did not end";
    } catch (const EndVisit& e) {
      EXPECT_EQ(static_cast<int>(e.reason), static_cast<int>(reason));
    }
  }

  DoorDir scratch{false};
  const std::string dir = scratch.path();
  ScriptedTerminal term;
  LocalConsole console;
  FixedClock clock{1994, 12, 26};
  LcgRandom random;
  Visit v;

 private:
  std::string old_dir_;
};

std::string data_path(const std::string& name);
// Shows control bytes as \xNN so a failed comparison reads well.
std::string visible(std::string_view bytes);

// A caller who stops reading while the door is still sending: the line
// fills up and the door's output waits for room. A hang-up then (the BBS's
// SIGHUP or SIGTERM with the line still open) must end the visit as at any
// prompt: within a second, status 0, line settings restored, without
// burning the processor while it waited.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

#include "e2e/door_games.h"
#include "e2e/pty_runner.h"

namespace {

using namespace std::chrono_literals;

struct BlockedLine {
  const char* name;
  PtyRunner::Line line;
  int signal;
};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const BlockedLine& blocked, std::ostream* out) { *out << blocked.name; }

const BlockedLine kBlockedLines[] = {
    {"pty_sighup", PtyRunner::Line::pty, SIGHUP},
    {"pty_sigterm", PtyRunner::Line::pty, SIGTERM},
    {"pipes_sighup", PtyRunner::Line::pipes, SIGHUP},
    {"pipes_sigterm", PtyRunner::Line::pipes, SIGTERM},
};

class BlockedOutputE2E : public ::testing::TestWithParam<BlockedLine> {};

TEST_P(BlockedOutputE2E, HangUpWhileTheCallerIsNotReadingEndsTheVisitAtOnce) {
  const BlockedLine& blocked = GetParam();
  DoorDir dir(false);
  prepare_door(dir, {"ALICE"});
  // A help text of 4 MB without a line break is one page: far more than
  // any line holds while nobody reads it.
  dir.write("help.txt", std::string(4 << 20, 'x'));

  PtyRunner door(dir.path(), door_args("ALICE"), door_clock(), blocked.line);
  ASSERT_TRUE(door.wait_for("Continue?  <Y/N>"));
  door.send("y ");
  ASSERT_TRUE(door.wait_for(kMainMenu));
  door.send("h");
  // From here on nobody reads: the door reads the help, fills the line
  // and waits for room. It has settled when it stops using the processor.
  for (int i = 0; i < 50; ++i) {
    const long ticks = door.cpu_ticks();
    std::this_thread::sleep_for(100ms);
    if (door.cpu_ticks() == ticks) break;
  }
  const long before = door.cpu_ticks();
  std::this_thread::sleep_for(400ms);
  EXPECT_LE(door.cpu_ticks() - before, 4) << "the door spins while the line is full";

  door.signal(blocked.signal);
  ExitInfo e = door.wait_exit_unread(5s);
  ASSERT_TRUE(e.exited) << "still running 5 s after the hang-up";
  std::printf("[ %s ] ended %lld ms after the signal\n", blocked.name, static_cast<long long>(e.elapsed.count()));
  // A guard against a door held until the line breaks, not a speed check.
  EXPECT_LT(e.elapsed, 2s);
  EXPECT_FALSE(e.signalled) << "ended by signal " << e.signal;
  EXPECT_EQ(e.code, 0);
  if (blocked.line == PtyRunner::Line::pty) {
    EXPECT_TRUE(door.line_echo()) << "line left without echo";
    EXPECT_TRUE(door.line_canonical()) << "line left in raw mode";
  }
  EXPECT_LT(door.output().size(), std::size_t{4} << 20) << "the whole help text got through";
}

INSTANTIATE_TEST_SUITE_P(EveryLine, BlockedOutputE2E, ::testing::ValuesIn(kBlockedLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/posix_terminal.h"
#include "support/pipe_line.h"

namespace {

// A child process that sends this one SIGHUP after `ms` milliseconds, while
// the test waits in the terminal; reaped with waitpid. (The flag the signal
// sets stays for this process; ctest runs every test in a process of its
// own.)
pid_t hang_up_after(int ms) {
  const pid_t self = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    ::kill(self, SIGHUP);
    ::_exit(0);
  }
  return child;
}

}  // namespace

TEST(PosixTerminal, OutputReachesTheCallerBeforeEveryWait) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  t.write("Choice: (CSHQ)?\n");
  EXPECT_EQ(line.screen(), "");  // gathered, not yet sent
  line.type("\x1b[Ax");
  EXPECT_EQ(t.read_key(), 0);
  EXPECT_EQ(line.screen(), "Choice: (CSHQ)?\r\n");
  EXPECT_EQ(t.read_key(), 'H');
  t.write("a");
  EXPECT_TRUE(t.key_waiting());
  EXPECT_EQ(line.screen(), "a");
  t.write("b");
  t.sleep_ms(1);
  EXPECT_EQ(line.screen(), "b");
  EXPECT_EQ(t.read_key(), 'x');
  EXPECT_FALSE(t.key_waiting());
}

TEST(PosixTerminal, SleepKeepsTheKeysTypedMeanwhile) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  line.type("yn");
  auto start = std::chrono::steady_clock::now();
  t.sleep_ms(120);
  EXPECT_GE(ms_since(start), 110);
  EXPECT_EQ(t.read_key(), 'y');
  EXPECT_EQ(t.read_key(), 'n');
}

TEST(PosixTerminal, LoneEscapeIsDecidedByAShortWait) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  line.type("\x1b");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(t.read_key(), 27);
  EXPECT_LT(ms_since(start), 600);
}

TEST(PosixTerminal, EndOfInputIsAHangUpEverywhere) {
  // Each way of waiting, on a line of its own whose input has ended.
  const std::function<void(PosixTerminal&)> waits[] = {
      [](PosixTerminal& t) { t.read_key(); },
      [](PosixTerminal& t) { t.key_waiting(); },
      [](PosixTerminal& t) { t.sleep_ms(5000); },
  };
  for (const auto& wait : waits) {
    PipeLine line;
    PosixTerminal t(line.in[0], line.out[1]);
    line.type("k");
    line.close_keys();
    EXPECT_EQ(t.read_key(), 'k');  // what came before the end still counts
    auto start = std::chrono::steady_clock::now();
    try {
      wait(t);
      ADD_FAILURE() << "the end of input went unnoticed";
    } catch (const EndVisit& e) {
      EXPECT_EQ(e.reason, EndReason::hang_up);
    }
    EXPECT_LT(ms_since(start), 1000);
  }
}

TEST(PosixTerminal, KeysTypedBeforeTheEndAreStillRead) {
  // A caller (or a script piping keys in) types ahead, then the line ends
  // while the door is in a wait that reads the line: a splash sleeping, a
  // test for a key, a read. The keys still come out, in order, and the
  // hang-up follows them.
  const std::function<void(PosixTerminal&)> waits[] = {
      [](PosixTerminal& t) { t.sleep_ms(300); },
      [](PosixTerminal& t) { EXPECT_TRUE(t.key_waiting()); },
      [](PosixTerminal&) {},
  };
  for (const auto& wait : waits) {
    PipeLine line;
    PosixTerminal t(line.in[0], line.out[1]);
    line.type("yq\r\x1b");
    line.close_keys();
    EXPECT_TRUE(t.key_waiting());  // reads "yq\r\x1b" and, after it, the end
    wait(t);
    std::string keys;
    try {
      for (int i = 0; i < 10; ++i) keys.push_back(static_cast<char>(t.read_key()));
      ADD_FAILURE() << "the end of input went unnoticed";
    } catch (const EndVisit& e) {
      EXPECT_EQ(e.reason, EndReason::hang_up);
    }
    EXPECT_EQ(keys, "yq\r\x1b");  // the lone ESC is decided, not lost
  }
}

TEST(PosixTerminal, FailedWriteIsAHangUp) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  line.close_screen();
  t.write("lost");
  try {
    t.flush();
    ADD_FAILURE() << "a write to a closed line went unnoticed";
  } catch (const EndVisit& e) {
    EXPECT_EQ(e.reason, EndReason::hang_up);
  }
  t.finish();  // the way out never throws
}

TEST(PosixTerminal, HangUpSignalEndsAWaitPromptly) {
  PipeLine line;
  install_hangup_handlers();
  PosixTerminal t(line.in[0], line.out[1]);
  auto start = std::chrono::steady_clock::now();
  // SIGHUP to ourselves after the wait has begun.
  const pid_t child = hang_up_after(100);
  EXPECT_THROW(t.read_key(), EndVisit);
  EXPECT_LT(ms_since(start), 1000);
  int status = 0;
  ::waitpid(child, &status, 0);
}

TEST(PosixTerminal, HangUpSignalEndsAWriteToAFullLine) {
  // The caller stopped reading: the pipe is full long before a megabyte
  // has gone, and the door waits for room until the hang-up comes.
  PipeLine line;
  install_hangup_handlers();
  PosixTerminal t(line.in[0], line.out[1]);
  auto start = std::chrono::steady_clock::now();
  const pid_t child = hang_up_after(200);
  try {
    t.write(std::string(1 << 20, 'x'));
    t.flush();
    ADD_FAILURE() << "the whole megabyte went into a line nobody reads";
  } catch (const EndVisit& e) {
    EXPECT_EQ(e.reason, EndReason::hang_up);
  }
  EXPECT_GE(ms_since(start), 150);  // it did wait for room until the signal
  EXPECT_LT(ms_since(start), 1000);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_LT(line.screen().size(), std::size_t{1} << 20);
}

TEST(PosixTerminal, OutputBlockingModeIsPutBackAtTheEnd) {
  // The line's open file is shared with whoever handed it over (a shell,
  // the BBS): it must not be left non-blocking.
  PipeLine line;
  ASSERT_EQ(::fcntl(line.out[1], F_GETFL) & O_NONBLOCK, 0);
  {
    PosixTerminal t(line.in[0], line.out[1]);
    t.write("bye");
    t.finish();
  }
  EXPECT_EQ(::fcntl(line.out[1], F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(line.screen(), "bye");
}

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

namespace {

// The door's line as two pipes: keys go in at `keys`, what the door sends
// comes out at `screen`.
struct PipeLine {
  int in[2];
  int out[2];
  PipeLine() {
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~PipeLine() {
    for (int fd : {in[0], in[1], out[0], out[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void type(const std::string& k) { ASSERT_EQ(::write(in[1], k.data(), k.size()), static_cast<ssize_t>(k.size())); }
  void close_keys() {
    ::close(in[1]);
    in[1] = -1;
  }
  void close_screen() {
    ::close(out[0]);
    out[0] = -1;
  }
  std::string screen() {
    std::string s;
    char b[256];
    struct pollfd p {out[0], POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(out[0], b, sizeof b);
      if (n <= 0) break;
      s.append(b, static_cast<std::size_t>(n));
    }
    return s;
  }
};

long ms_since(std::chrono::steady_clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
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
  // SIGHUP to ourselves after the wait has begun. (The flag it sets stays
  // for this process; ctest runs every test in a process of its own.)
  pid_t self = ::getpid();
  pid_t child = ::fork();
  if (child == 0) {
    ::usleep(100 * 1000);
    ::kill(self, SIGHUP);
    ::_exit(0);
  }
  EXPECT_THROW(t.read_key(), EndVisit);
  EXPECT_LT(ms_since(start), 1000);
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The idle limit and the caller's time left: the scripted terminal's clock
// for the rules (warnings, goodbyes, which limit ends the visit), the real
// terminal on pipes with limits of tenths of a second for the waits.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix_terminal.h"
#include "support/pipe_line.h"
#include "platform/terminal.h"

namespace {

const char kIdleGoodbye[] = "Idle Too Long, Goodbye";
const char kTimeGoodbye[] = "Your Time Is Up, Goodbye";

// The bytes of a warning shown while the door was writing in `colour`.
std::string warning(const std::string& text, const std::string& colour = "") {
  return "\x1b[s\x1b[24;1H\x1b[0;1;33m" + text + "\x1b[K\x1b[u\x1b[0m" + colour;
}

std::string goodbye(const std::string& text) { return "\r\n" + text + "\r\n"; }

// One step of a scripted caller: keys, or a wait before the next keys.
struct Step {
  std::string keys;
  std::int64_t wait_ms = 0;
};

Step keys(std::string k) { return Step{std::move(k), 0}; }
Step wait(std::int64_t ms) { return Step{"", ms}; }

struct LimitCase {
  const char* what;
  WaitLimit idle;
  WaitLimit time_left;
  std::vector<Step> script;
  std::string keys_read;  // before the visit ended
  std::string seen;       // everything the caller was sent
  EndReason end;
};

const WaitLimit kIdle{5000, 1000, "idle warning", kIdleGoodbye};
const WaitLimit kTime{10000, 2000, "time warning", kTimeGoodbye};

const LimitCase kCases[] = {
    {"keys in time: no warning, the script's end is a hang-up",
     kIdle, {}, {keys("a"), wait(3999), keys("b"), wait(3999), keys("c")}, "abc", "", EndReason::hang_up},
    {"the idle warning comes a second before the end, and the end after it",
     kIdle, {}, {keys("a"), wait(4500), keys("b"), wait(5000), keys("c")}, "ab",
     warning("idle warning") + warning("idle warning") + goodbye(kIdleGoodbye), EndReason::idle},
    {"every key starts the idle limit again",
     kIdle, {}, {wait(4900), keys("a"), wait(4900), keys("b"), wait(4900), keys("c")}, "abc",
     warning("idle warning") + warning("idle warning") + warning("idle warning"), EndReason::hang_up},
    {"a wait across both moments shows the warning, then the goodbye",
     kIdle, {}, {wait(60000), keys("a")}, "", warning("idle warning") + goodbye(kIdleGoodbye), EndReason::idle},
    {"the time left is not started again by keys, and warns once",
     {}, kTime, {wait(4000), keys("a"), wait(4500), keys("b"), wait(1000), keys("c"), wait(1000), keys("d")}, "abc",
     warning("time warning") + goodbye(kTimeGoodbye), EndReason::time_up},
    {"the time left runs out before the idle limit",
     kIdle, WaitLimit{3000, 0, "", kTimeGoodbye}, {wait(4500), keys("a")}, "", goodbye(kTimeGoodbye),
     EndReason::time_up},
    {"the idle limit runs out before the time left",
     // (At 8 s both warnings are due: the key at 4 s moved the idle end to 9 s.)
     kIdle, kTime, {wait(4000), keys("a"), wait(7000), keys("b")}, "a",
     warning("idle warning") + warning("time warning") + warning("idle warning") + goodbye(kIdleGoodbye),
     EndReason::idle},
    {"a limit of 0 is no limit",
     WaitLimit{0, 1000, "idle warning", kIdleGoodbye}, {}, {wait(1000000), keys("a")}, "a", "", EndReason::hang_up},
    {"a limit without a warning or a goodbye ends quietly",
     WaitLimit{5000, 0, "", ""}, {}, {keys("a"), wait(5000), keys("b")}, "a", "", EndReason::idle},
};

TEST(TerminalLimits, WarningsAndEndsFollowTheCallersWaits) {
  for (const LimitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedTerminal t;
    t.set_idle_limit(c.idle);
    t.set_time_left(c.time_left);
    for (const Step& step : c.script) {
      t.push_keys(step.keys);
      t.push_wait(step.wait_ms);
    }
    std::string read;
    try {
      for (;;) read.push_back(static_cast<char>(t.read_key()));
    } catch (const EndVisit& e) {
      EXPECT_EQ(static_cast<int>(e.reason), static_cast<int>(c.end));
    }
    EXPECT_EQ(read, c.keys_read);
    EXPECT_EQ(t.output(), c.seen);
  }
}

TEST(TerminalLimits, AfterALimitRanOutEveryCallEndsTheVisitTheSameWay) {
  const std::function<void(Terminal&)> calls[] = {
      [](Terminal& t) { t.read_key(); },
      [](Terminal& t) { t.key_waiting(); },
      [](Terminal& t) { t.sleep_ms(10); },
      [](Terminal& t) { t.write("more"); },
  };
  for (const auto& call : calls) {
    ScriptedTerminal t;
    t.set_time_left(WaitLimit{1000, 0, "", kTimeGoodbye});
    t.push_wait(1000);
    t.push_keys("abc");
    EXPECT_THROW(t.read_key(), EndVisit);
    const std::string seen = t.take_output();
    try {
      call(t);
      ADD_FAILURE() << "the visit went on after the time was up";
    } catch (const EndVisit& e) {
      EXPECT_EQ(e.reason, EndReason::time_up);
    }
    EXPECT_EQ(seen, goodbye(kTimeGoodbye));
    EXPECT_EQ(t.output(), "");  // the goodbye went out once
  }
}

TEST(TerminalLimits, SleepsAndTestsForAKeyCountAsWaiting) {
  // The splash flickers until a key comes: a caller idle there times out too.
  ScriptedTerminal t;
  t.set_idle_limit(WaitLimit{1000, 300, "idle warning", kIdleGoodbye});
  t.push_wait(500);
  t.push_keys("x");
  EXPECT_TRUE(t.key_waiting());  // the caller's half second passes here
  t.sleep_ms(300);
  EXPECT_EQ(t.take_output(), warning("idle warning"));
  try {
    t.sleep_ms(300);
    ADD_FAILURE() << "the idle limit went by unnoticed";
  } catch (const EndVisit& e) {
    EXPECT_EQ(e.reason, EndReason::idle);
  }
  EXPECT_EQ(t.output(), goodbye(kIdleGoodbye));
  EXPECT_EQ(t.keys_left(), 1u);
}

TEST(TerminalLimits, WarningPutsBackTheColourTheDoorWasWritingIn) {
  struct Case {
    const char* written;
    const char* colour;
  };
  const Case cases[] = {
      {"", ""},
      {"\x1b[0;36mLabel", "\x1b[0;36m"},
      // Bold yellow over what the clear left: both count.
      {"\x1b[40m\x1b[2J\x1b[0;1m\x1b[0;35mbody\x1b[1;33m", "\x1b[0;35m\x1b[1;33m"},
      {"\x1b[41;33;1mC\x1b[0;40m", "\x1b[0;40m"},
      // Cursor moves and erases are no colour.
      {"\x1b[1;33m\x1b[24;1H\x1b[2J\x1b[1C", "\x1b[1;33m"},
      {"\x1b[5;31m C\x1b[0;0m", "\x1b[0;0m"},
      {"\x1b[m", "\x1b[m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ScriptedTerminal t;
    t.write(c.written);
    t.take_output();
    t.set_idle_limit(WaitLimit{2000, 1000, "warned", kIdleGoodbye});
    t.push_wait(1500);
    t.push_keys("k");
    EXPECT_EQ(t.read_key(), 'k');
    EXPECT_EQ(t.output(), warning("warned", c.colour));
  }
}


template <class F>
std::optional<EndReason> end_of(F&& f) {
  try {
    f();
  } catch (const EndVisit& e) {
    return e.reason;
  }
  return std::nullopt;
}

TEST(PosixTerminalLimits, IdleCallerIsWarnedThenSentOff) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  t.write("\x1b[0;36mChoice: ");
  auto start = std::chrono::steady_clock::now();
  t.set_idle_limit(WaitLimit{300, 150, "idle warning", kIdleGoodbye});
  EXPECT_EQ(end_of([&] { t.read_key(); }), EndReason::idle);
  EXPECT_GE(ms_since(start), 290);  // (whole milliseconds on both clocks)
  EXPECT_EQ(line.screen(), "\x1b[0;36mChoice: " + warning("idle warning", "\x1b[0;36m") + goodbye(kIdleGoodbye));
  EXPECT_EQ(end_of([&] { t.key_waiting(); }), EndReason::idle);
  t.finish();
  EXPECT_EQ(line.screen(), "");
}

TEST(PosixTerminalLimits, AKeyStartsTheIdleLimitAgain) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  t.set_idle_limit(WaitLimit{400, 0, "", kIdleGoodbye});
  pid_t typist = ::fork();
  if (typist == 0) {
    ::usleep(250 * 1000);
    ssize_t n = ::write(line.in[1], "a", 1);
    ::_exit(n == 1 ? 0 : 1);
  }
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(t.read_key(), 'a');
  EXPECT_EQ(end_of([&] { t.read_key(); }), EndReason::idle);
  EXPECT_GE(ms_since(start), 600);  // 250 ms to the key, then 400 ms without one
  int status = 0;
  ::waitpid(typist, &status, 0);
  EXPECT_EQ(line.screen(), goodbye(kIdleGoodbye));
}

TEST(PosixTerminalLimits, TimeLeftEndsASleep) {
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  auto start = std::chrono::steady_clock::now();
  t.set_time_left(WaitLimit{200, 0, "", kTimeGoodbye});
  EXPECT_EQ(end_of([&] { t.sleep_ms(5000); }), EndReason::time_up);
  EXPECT_GE(ms_since(start), 190);
  EXPECT_LT(ms_since(start), 5000);
  EXPECT_EQ(line.screen(), goodbye(kTimeGoodbye));
}

TEST(PosixTerminalLimits, LimitEndsAWriteToALineNobodyReads) {
  // More than the pipe holds, and less than twice that.
  const std::string screen(100 * 1024, 'x');
  PipeLine line;
  PosixTerminal t(line.in[0], line.out[1]);
  auto start = std::chrono::steady_clock::now();
  t.set_idle_limit(WaitLimit{300, 0, "", kIdleGoodbye});
  EXPECT_EQ(end_of([&] {
              t.write(screen);
              t.flush();
            }),
            EndReason::idle);
  EXPECT_GE(ms_since(start), 290);
  std::string seen = line.screen();
  EXPECT_LT(seen.size(), screen.size());
  // The way out never throws, and sends the rest if the line takes it now:
  // every byte once, and no goodbye, which had no room.
  t.finish();
  seen += line.screen();
  EXPECT_EQ(seen, screen);
}

}  // namespace

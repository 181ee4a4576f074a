// The caller's terminal: the one way the door talks to the caller.
//
// Two implementations exist: PosixTerminal (platform/posix_terminal.h), the
// real line the BBS hands us on standard input and output, and
// ScriptedTerminal (below), which tests feed with keys and read back byte for
// byte.
//
// Keys come out of read_key() in the DOS form the game screens expect: a plain
// byte (13 for Enter, 8 for Backspace, 27 for a lone Escape), or a zero byte
// followed, on the next call, by the extended code ('H' up, 'P' down,
// 'K' left, 'M' right, ...).
//
// When the caller is gone (end of input, a hang-up signal, a failed write)
// every terminal call throws EndVisit with EndReason::hang_up, so the visit
// unwinds to main() and leaves through the one way out.
//
// Two limits may be set on how long the door waits for the caller: an idle
// limit (time without a key) and the caller's time left. They are watched
// during every wait: for a key, a test for a key, a sleep, and output to a
// line too full to take it. A limit's warning is shown once on row 24
// without disturbing the screen (the cursor and colour are put back); when
// a limit runs out its goodbye goes out on a line of its own, and from then
// on every terminal call throws EndVisit with EndReason::idle or time_up.
// Time is counted on a monotonic clock, which no change of the date moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

enum class EndReason { quit, stop, hang_up, idle, time_up };

// Thrown to end the visit; caught only by the top of the program.
struct EndVisit {
  EndReason reason;
};

// A limit on waiting for the caller. The texts are the game's, passed in by
// whoever sets the limit.
struct WaitLimit {
  // Milliseconds: for the idle limit from the last key, for the time left
  // from when it is set. 0 (or less) is no limit.
  std::int64_t ms = 0;
  // The warning comes this long before the end; 0 is no warning.
  std::int64_t warn_before_ms = 0;
  std::string warning;  // one line, shown on row 24
  std::string goodbye;  // sent on a line of its own when the limit runs out
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Writes bytes to the caller. Every line feed goes out as CR LF.
  void write(std::string_view bytes);

  // Sets (or with ms 0 clears) a limit, counted from now.
  void set_idle_limit(WaitLimit limit);
  void set_time_left(WaitLimit limit);

  // Waits for the next key (see the header comment for the codes).
  virtual int read_key() = 0;
  // True when a key can be read without waiting.
  virtual bool key_waiting() = 0;
  // Waits the given number of milliseconds (output is flushed first).
  virtual void sleep_ms(int ms) = 0;

 protected:
  // Receives the bytes exactly as the caller must see them.
  virtual void put_bytes(std::string_view bytes) = 0;
  // Sends what put_bytes() gathered, now.
  virtual void send_now() {}
  // Milliseconds on a clock that only goes forward.
  virtual std::int64_t monotonic_ms() = 0;

  // For the waits of an implementation. watch_limits() shows a warning whose
  // moment has come and ends the visit when a limit has run out (or has
  // already ended it); limit_ran_out() is the same for a line that takes no
  // output: no warning, and no goodbye, which could not get through.
  void watch_limits();
  void limit_ran_out();
  // How long a wait may last, at most `ms`, before a limit's next moment.
  int until_next_limit(int ms);
  // A key came from the caller: the idle limit counts from now.
  void key_arrived();

 private:
  struct Watch {
    explicit Watch(EndReason r) : reason(r) {}
    EndReason reason;
    WaitLimit limit;
    bool on = false;
    std::int64_t end = 0;
    bool warned = false;
  };
  void start(Watch& watch, WaitLimit limit);
  void show_warning(const std::string& text);
  [[noreturn]] void run_out(const Watch& watch, bool say_goodbye);
  // Remembers the colour sequences since the last full reset, so that the
  // colour can be put back after a warning.
  void track_colour(std::string_view bytes);

  Watch idle_{EndReason::idle};
  Watch time_left_{EndReason::time_up};
  std::optional<EndReason> ended_;
  std::string colour_;
};

// Test terminal: keys in, exact bytes out, waits instant.
// Running out of scripted keys counts as a hang-up. Its clock moves only by
// sleeps and by the caller's scripted waits, so limits are tested without
// real time passing.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::string_view keys = {});

  void push_keys(std::string_view keys);
  // The caller waits this long before the keys pushed after it.
  void push_wait(std::int64_t ms);
  // Every byte written since construction or the last take_output().
  const std::string& output() const { return output_; }
  std::string take_output();
  // Keys not read yet (waits not counted).
  std::size_t keys_left() const;
  long slept_ms() const { return slept_ms_; }

  int read_key() override;
  bool key_waiting() override;
  void sleep_ms(int ms) override;

 protected:
  void put_bytes(std::string_view bytes) override;
  std::int64_t monotonic_ms() override { return clock_ms_; }

 private:
  // Lets the scripted waits at the front of the script pass.
  void pass_waits();
  // Moves the clock on by `ms`, stopping at each limit moment on the way.
  void pass_time(std::int64_t ms);

  struct Step {
    int key;             // a byte, when wait_ms is 0
    std::int64_t wait_ms;
  };
  std::deque<Step> keys_;
  std::string output_;
  long slept_ms_ = 0;
  std::int64_t clock_ms_ = 0;
};

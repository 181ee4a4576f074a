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
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

enum class EndReason { quit, stop, hang_up };

// Thrown to end the visit; caught only by the top of the program.
struct EndVisit {
  EndReason reason;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Writes bytes to the caller. Every line feed goes out as CR LF.
  void write(std::string_view bytes);

  // Waits for the next key (see the header comment for the codes).
  virtual int read_key() = 0;
  // True when a key can be read without waiting.
  virtual bool key_waiting() = 0;
  // Waits the given number of milliseconds (output is flushed first).
  virtual void sleep_ms(int ms) = 0;

 protected:
  // Receives the bytes exactly as the caller must see them.
  virtual void put_bytes(std::string_view bytes) = 0;
};

// Test terminal: keys in, exact bytes out, waits instant.
// Running out of scripted keys counts as a hang-up.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::string_view keys = {});

  void push_keys(std::string_view keys);
  // Every byte written since construction or the last take_output().
  const std::string& output() const { return output_; }
  std::string take_output();
  std::size_t keys_left() const { return keys_.size(); }
  long slept_ms() const { return slept_ms_; }

  int read_key() override;
  bool key_waiting() override;
  void sleep_ms(int ms) override;

 protected:
  void put_bytes(std::string_view bytes) override;

 private:
  std::deque<unsigned char> keys_;
  std::string output_;
  long slept_ms_ = 0;
};

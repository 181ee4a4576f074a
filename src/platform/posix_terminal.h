// The caller's real line: standard input and output as the BBS hands them
// over (a pty, plain pipes, a socket, or a file for output).
//
// On a tty the line is put in raw mode (no echo, no line editing, no signals
// from Ctrl-C, no output processing, no flow control or CR translation on
// input) and the saved settings are put back on every way out: the
// destructor, restore_terminal() (reachable from anywhere, also at exit), and
// the hang-up path. Pipes and sockets keep their settings (but for the
// output's blocking mode, below).
//
// Output is gathered in memory and goes out before every wait for a key,
// every test for a key, every sleep and at the end, so a screen leaves in few
// writes and a prompt is always on the caller's screen before the wait. The
// output descriptor is made non-blocking for the visit: a caller who stops
// reading is waited for in the same short slices, never in a write that
// cannot be interrupted.
//
// The caller is gone when input ends (a read of 0 bytes, EIO, POLLHUP or
// POLLERR) and the keys that came before the end have been read, when a
// write fails (EPIPE, EIO, ...), or on SIGHUP, SIGTERM or
// SIGINT. Then every call throws EndVisit{hang_up}. Waits poll with a short
// timeout, so a signal is acted on within a quarter of a second, and never
// spin on a closed input.
#pragma once

#include <string>
#include <string_view>

#include "platform/hangup.h"  // install_hangup_handlers(), called before the terminal is made
#include "platform/key_decoder.h"
#include "platform/terminal.h"

// Puts back the line settings saved when raw mode was set, and the output's
// blocking mode, if they were changed.
void restore_terminal();

class PosixTerminal : public Terminal {
 public:
  explicit PosixTerminal(int in_fd = 0, int out_fd = 1);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  int read_key() override;
  bool key_waiting() override;
  void sleep_ms(int ms) override;

  // Sends what is gathered; throws EndVisit{hang_up} when the line is gone.
  void flush();
  // The end of the visit: sends what is left if the line still takes it,
  // restores the line settings; never throws.
  void finish();

 protected:
  void put_bytes(std::string_view bytes) override;
  void send_now() override { flush(); }
  std::int64_t monotonic_ms() override;

 private:
  [[noreturn]] void hang_up();
  void check_signals();
  // Waits up to `ms` for input and reads what came into the decoder. True
  // when bytes were read.
  bool wait_input(int ms);
  // Reads what is there (after poll said so); throws on end of input.
  void read_input();
  // The line's input is over: a hang-up now when no key is left unread,
  // else once the keys from before the end are used.
  void input_ended();

  int in_ = 0;
  int out_ = 1;
  bool gone_ = false;
  bool input_over_ = false;
  std::string out_buffer_;
  KeyDecoder decoder_;
};

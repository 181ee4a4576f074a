#include "platform/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

// The line settings found at start, for restore_terminal().
struct termios g_saved {};
int g_saved_fd = -1;
// The output descriptor's status flags before it was made non-blocking.
int g_saved_out_flags = 0;
int g_saved_out_fd = -1;

// A signal can be noticed only between polls, so no wait is longer than this.
constexpr int kPollSliceMs = 250;
// How long a lone ESC waits for the rest of a sequence.
constexpr int kEscapeWaitMs = 100;
// Output is sent when this much is gathered even without a wait.
constexpr std::size_t kFlushAt = 32 * 1024;
// Input gathered during sleeps beyond this stays in the kernel's buffer.
constexpr std::size_t kMaxBufferedInput = 64 * 1024;

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void restore_terminal() {
  if (g_saved_fd >= 0) {
    ::tcsetattr(g_saved_fd, TCSANOW, &g_saved);
    g_saved_fd = -1;
  }
  if (g_saved_out_fd >= 0) {
    ::fcntl(g_saved_out_fd, F_SETFL, g_saved_out_flags);
    g_saved_out_fd = -1;
  }
}

PosixTerminal::PosixTerminal(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {
  static const bool restore_at_exit = std::atexit(restore_terminal) == 0;
  (void)restore_at_exit;
  // Output never blocks: a caller who stops reading fills the line, and the
  // door then waits for room in short polls that watch for a hang-up, where
  // a blocking write would hold the node until the line broke by itself.
  // The flag belongs to the line's open file (shared with whoever handed it
  // over), so it is put back with the line settings on every way out.
  const int flags = ::fcntl(out_, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(out_, F_SETFL, flags | O_NONBLOCK) == 0) {
    g_saved_out_flags = flags;
    g_saved_out_fd = out_;
  }
  struct termios t {};
  if (::isatty(in_) && ::tcgetattr(in_, &t) == 0) {
    g_saved = t;
    g_saved_fd = in_;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // TCSANOW keeps what the caller typed ahead.
    ::tcsetattr(in_, TCSANOW, &t);
  }
}

PosixTerminal::~PosixTerminal() { finish(); }

void PosixTerminal::finish() {
  if (!gone_) {
    try {
      flush();
    } catch (const EndVisit&) {
    }
  }
  out_buffer_.clear();
  restore_terminal();
}

void PosixTerminal::hang_up() {
  gone_ = true;
  out_buffer_.clear();
  restore_terminal();
  throw EndVisit{EndReason::hang_up};
}

void PosixTerminal::check_signals() {
  if (gone_ || hangup_requested()) hang_up();
}

void PosixTerminal::put_bytes(std::string_view bytes) {
  if (gone_) throw EndVisit{EndReason::hang_up};
  out_buffer_.append(bytes);
  if (out_buffer_.size() >= kFlushAt) flush();
}

void PosixTerminal::flush() {
  check_signals();
  std::size_t sent = 0;
  while (sent < out_buffer_.size()) {
    ssize_t n = ::write(out_, out_buffer_.data() + sent, out_buffer_.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      // A short write is a full line or a signal: a hang-up must end the
      // visit now, not after the rest of the screen.
      check_signals();
      continue;
    }
    if (n < 0 && errno == EINTR) {
      check_signals();
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The line is full: wait until it takes more, a slice at a time. A
      // limit that runs out meanwhile ends the visit too: a caller who
      // reads nothing holds the node no longer than one who types nothing.
      struct pollfd p {};
      p.fd = out_;
      p.events = POLLOUT;
      int r = ::poll(&p, 1, kPollSliceMs);
      if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) hang_up();
      check_signals();
      // What went out is dropped first, so an end here leaves only the
      // unsent rest for finish() to try.
      out_buffer_.erase(0, sent);
      sent = 0;
      limit_ran_out();
      continue;
    }
    hang_up();  // EPIPE, EIO, a closed descriptor: the caller is gone
  }
  out_buffer_.clear();
}

std::int64_t PosixTerminal::monotonic_ms() { return now_ms(); }

void PosixTerminal::read_input() {
  char buffer[512];
  for (;;) {
    ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      key_arrived();
      return;
    }
    if (n < 0 && errno == EINTR) {
      check_signals();
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // 0 bytes: end of input; EIO: the pty's other side closed. Keys that
    // came before the end are still handed out; the hang-up follows once
    // they are used.
    input_ended();
    return;
  }
}

void PosixTerminal::input_ended() {
  input_over_ = true;
  if (decoder_.buffered() == 0) hang_up();
}

bool PosixTerminal::wait_input(int ms) {
  check_signals();
  if (input_over_) {
    // Nothing more will come: what is pending is decided now.
    decoder_.give_up_waiting();
    input_ended();
    return false;
  }
  struct pollfd p {};
  p.fd = in_;
  p.events = POLLIN;
  int r = ::poll(&p, 1, ms);
  if (r < 0) {
    if (errno == EINTR) {
      check_signals();
      return false;
    }
    hang_up();
  }
  if (r == 0) return false;
  if ((p.revents & POLLIN) != 0) {
    // Read even when POLLHUP comes with it: the last keys count, and the
    // read after them reports the end.
    read_input();
    return !input_over_;
  }
  input_ended();  // POLLHUP, POLLERR or POLLNVAL without data
  return false;
}

int PosixTerminal::read_key() {
  flush();
  for (;;) {
    check_signals();
    watch_limits();
    int key = 0;
    switch (decoder_.next(key)) {
      case KeyDecoder::Step::key:
        return key;
      case KeyDecoder::Step::need_more:
        // The start of a sequence, or a lone ESC: wait a moment for the rest.
        if (!wait_input(kEscapeWaitMs)) {
          if (decoder_.next(key, true) == KeyDecoder::Step::key) return key;
        }
        break;
      case KeyDecoder::Step::empty:
        wait_input(until_next_limit(kPollSliceMs));
        break;
    }
  }
}

bool PosixTerminal::key_waiting() {
  flush();
  watch_limits();
  if (decoder_.key_ready()) return true;
  while (wait_input(0)) {
    if (decoder_.key_ready()) return true;
  }
  if (decoder_.partial()) {
    // Part of a sequence is here: give the rest its moment, then decide.
    if (!wait_input(kEscapeWaitMs)) decoder_.give_up_waiting();
  }
  return decoder_.key_ready();
}

void PosixTerminal::sleep_ms(int ms) {
  flush();
  const std::int64_t end = now_ms() + (ms > 0 ? ms : 0);
  for (;;) {
    check_signals();
    watch_limits();
    std::int64_t left = end - now_ms();
    if (left <= 0) return;
    int slice = until_next_limit(static_cast<int>(left < kPollSliceMs ? left : kPollSliceMs));
    if (input_over_) {
      // Keys from before the end wait unread; the line itself is not
      // watched any more.
      input_ended();
      ::poll(nullptr, 0, slice);
      continue;
    }
    struct pollfd p {};
    p.fd = in_;
    // Keys typed meanwhile are gathered for later reads (nothing is lost);
    // once plenty are gathered only a hang-up is watched for.
    p.events = decoder_.buffered() < kMaxBufferedInput ? POLLIN : 0;
    int r = ::poll(&p, 1, slice);
    if (r < 0) {
      if (errno == EINTR) continue;
      hang_up();
    }
    if (r == 0) continue;
    if ((p.revents & POLLIN) != 0) {
      read_input();
      continue;
    }
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) input_ended();
  }
}

// The door's line as two pipes, for tests of the real terminal: keys go in
// at `in[1]`, what the door sends comes out at `out[0]`; and a stopwatch.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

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
  // Whatever has come out so far.
  std::string screen() {
    std::string s;
    char b[4096];
    struct pollfd p {out[0], POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(out[0], b, sizeof b);
      if (n <= 0) break;
      s.append(b, static_cast<std::size_t>(n));
    }
    return s;
  }
};

inline long ms_since(std::chrono::steady_clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

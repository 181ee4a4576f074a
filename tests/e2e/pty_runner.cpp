/*
 * Starts a program as a child on a pseudo-terminal or a pair of pipes, feeds it keys, and collects
 * what it prints while a test waits for text or for the process to end. The constructor forks and
 * keeps the parent's ends of the line; output passes through read_some() into output_, which
 * wait_for() searches from matched_ onward. wait_exit() reaps the child once and sets reaped_,
 * after which no signal goes to that pid.
 */
#include "e2e/pty_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs in the forked child and never returns: a failed chdir or execv ends it with status 127,
// which wait_exit() reports as the code. _exit skips the exit handlers and stream flushing copied
// from the test process.
[[noreturn]] void exec_door(const std::string& dir, const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& env) {
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  // The door must not inherit a test runner's ignored or blocked signals.
  sigset_t none;
  // Both the signal mask and ignored signals survive execv, and an earlier runner in the same
  // process leaves SIGPIPE ignored.
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGHUP, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  std::vector<char*> argv;
  std::string binary = VORMELIN_BINARY;
  argv.push_back(binary.data());
  // execv wants writable char pointers, so they point into this copy, which must not change size
  // afterwards.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

PtyRunner::PtyRunner(const std::string& dir, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& env, Line line)
    : line_(line) {
  if (line == Line::pty) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    pid_ = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) exec_door(dir, args, env);
    // One descriptor serves both ways; the destructor and hang_up() compare the two so that it is
    // closed once.
    in_fd_ = out_fd_ = master;
  } else {
    // Index 0 is the read end, 1 the write end. Each process closes the ends it doesn't use: a
    // door still holding to_door[1] would never see end of file on its input.
    int to_door[2], from_door[2];
    if (::pipe(to_door) != 0 || ::pipe(from_door) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(to_door[0], 0);
      ::dup2(from_door[1], 1);
      ::dup2(from_door[1], 2);
      ::close(to_door[0]);
      ::close(to_door[1]);
      ::close(from_door[0]);
      ::close(from_door[1]);
      ::setsid();
      exec_door(dir, args, env);
    }
    ::close(to_door[0]);
    ::close(from_door[1]);
    in_fd_ = to_door[1];
    out_fd_ = from_door[0];
  }
  ::fcntl(out_fd_, F_SETFD, FD_CLOEXEC);
  ::fcntl(in_fd_, F_SETFD, FD_CLOEXEC);
  // Writing keys to a door that has gone must fail, not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
}

PtyRunner::~PtyRunner() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
  if (in_fd_ >= 0 && in_fd_ != out_fd_) ::close(in_fd_);
  if (out_fd_ >= 0) ::close(out_fd_);
}

void PtyRunner::send(std::string_view keys) {
  if (in_fd_ < 0) return;
  while (!keys.empty()) {
    ssize_t n = ::write(in_fd_, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may take only part: if 3 of 5 keys go out, the loop continues with the last 2.
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A true result means only that the line is still open: a timeout or an interrupted call also
// gives true, so callers must keep their own deadline.
bool PtyRunner::read_some(int ms) {
  if (out_fd_ < 0) return false;
  struct pollfd p {};
  p.fd = out_fd_;
  p.events = POLLIN;
  int r = ::poll(&p, 1, ms);
  if (r < 0) return errno == EINTR;
  if (r == 0) return true;
  char buffer[4096];
  ssize_t n = ::read(out_fd_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  // End of file, or EIO on a pty master whose slave side has closed.
  return false;
}

bool PtyRunner::wait_for(std::string_view text, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // Searching again from matched_ after each read finds text split across two reads. A
    // 3-character match at 10 moves matched_ to 13.
    std::size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (!read_some(static_cast<int>(left.count()))) {
      at = output_.find(text, matched_);
      if (at == std::string::npos) return false;
      matched_ = at + text.size();
      return true;
    }
  }
}

void PtyRunner::drain(std::chrono::milliseconds time) {
  auto deadline = Clock::now() + time;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return;
  }
}

void PtyRunner::hang_up() {
  // On pipes only the input closes, so the door's last output can still be read.
  if (in_fd_ >= 0 && in_fd_ != out_fd_) {
    ::close(in_fd_);
    in_fd_ = -1;
    return;
  }
  // Closing a pty master hangs up the line: the door's reads return EIO or
  // 0 and the kernel sends SIGHUP to the session.
  if (out_fd_ >= 0) ::close(out_fd_);
  in_fd_ = out_fd_ = -1;
}

// Once reaped, the pid may belong to another process, hence the check.
void PtyRunner::signal(int sig) {
  if (pid_ > 0 && !reaped_) ::kill(pid_, sig);
}

ExitInfo PtyRunner::wait_exit(std::chrono::milliseconds timeout) {
  ExitInfo info;
  auto start = Clock::now();
  auto deadline = start + timeout;
  while (!reaped_) {
    struct rusage usage {};
    pid_t r = ::wait4(pid_, &status_, WNOHANG, &usage);
    if (r == pid_) {
      reaped_ = true;
      // 1.25 s user and 0.9 s system give 1 * 1000 + 1150000 / 1000 = 2150 ms.
      info.cpu = std::chrono::milliseconds(
          (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
      break;
    }
    if (Clock::now() >= deadline) break;
    // Keep reading so a door that writes on its way out never blocks on a
    // full line; sleep briefly when there is nothing to read.
    if (out_fd_ < 0 || !read_some(5)) ::usleep(2000);
  }
  info.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  // After a timeout the door keeps running and wait_exit() may be called again.
  if (!reaped_) return info;
  // Whatever is still buffered on a pipe is part of what the caller saw.
  if (line_ == Line::pipes) drain(std::chrono::milliseconds(50));
  info.exited = true;
  if (WIFEXITED(status_)) info.code = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) {
    info.signalled = true;
    info.signal = WTERMSIG(status_);
  }
  return info;
}

ExitInfo PtyRunner::wait_exit_unread(std::chrono::milliseconds timeout) {
  const auto start = Clock::now();
  const auto deadline = start + timeout;
  // WNOWAIT: the door is seen to have ended but left to wait_exit() to reap.
  while (!reaped_) {
    siginfo_t ended {};
    // With WNOHANG, waitid also returns 0 when nothing has ended; si_pid then stays 0.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid_) {
      break;
    }
    if (Clock::now() >= deadline) {
      ExitInfo info;
      info.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      return info;
    }
    ::usleep(2000);
  }
  // Taken before wait_exit(), whose own elapsed would count from its later start.
  const auto end = Clock::now();
  ExitInfo info = wait_exit(timeout);
  info.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
  return info;
}

long PtyRunner::cpu_ticks() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string field;
  long utime = 0, stime = 0;
  // Fields are split at whitespace; 14 and 15 hold user and system time. If the file can't be
  // opened, the result is 0.
  for (int i = 1; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

bool PtyRunner::line_echo() const {
  struct termios t {};
  // False also covers pipes, a closed line and a failed query, so it doesn't prove echo is off.
  if (line_ != Line::pty || out_fd_ < 0 || ::tcgetattr(out_fd_, &t) != 0) return false;
  return (t.c_lflag & ECHO) != 0;
}

bool PtyRunner::line_canonical() const {
  struct termios t {};
  if (line_ != Line::pty || out_fd_ < 0 || ::tcgetattr(out_fd_, &t) != 0) return false;
  return (t.c_lflag & ICANON) != 0;
}

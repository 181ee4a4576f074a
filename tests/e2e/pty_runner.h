// Runs the real door binary the way a BBS does: under a pseudo-terminal (or
// plain pipes), in a door directory of its own, and watches what the caller
// would see.
//
//   DoorDir dir;                                   // scratch copy of data/
//   dir.write("DOOR.SYS", door_sys("SYSOP"));
//   PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
//   ASSERT_TRUE(door.wait_for("Continue?"));
//   door.send("n");
//   door.hang_up();                                // the caller drops carrier
//   ExitInfo e = door.wait_exit();
//   EXPECT_EQ(e.code, 0);
//
// The runner kills the child (SIGKILL) when it goes, so a stuck door never
// outlives its test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/door_dir.h"
#include "support/drop_files.h"

// How a run ended.
struct ExitInfo {
  bool exited = false;     // the process ended within the time allowed
  bool signalled = false;  // it was ended by a signal (a crash, or our kill)
  int code = -1;           // exit status when it exited normally
  int signal = 0;          // the signal when signalled
  // Time from the start of wait_exit() to the end of the process.
  std::chrono::milliseconds elapsed{0};
  // Processor time (user and system) the process used in its whole life.
  std::chrono::milliseconds cpu{0};
};

class PtyRunner {
 public:
  enum class Line { pty, pipes };

  // Starts VORMELIN_BINARY in `dir` with these arguments (argv[0] is the
  // binary's path) and extra environment variables. With Line::pipes the
  // door gets a pipe as standard input and another as standard output and
  // error, as a BBS that runs doors without a tty does.
  PtyRunner(const std::string& dir, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env = {}, Line line = Line::pty);
  ~PtyRunner();
  PtyRunner(const PtyRunner&) = delete;
  PtyRunner& operator=(const PtyRunner&) = delete;

  // Types keys on the caller's side.
  void send(std::string_view keys);
  // Reads what the door sends until `text` shows up after the end of the last
  // match (or the start). True when it did within the time.
  bool wait_for(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Reads whatever arrives within this time.
  void drain(std::chrono::milliseconds time);
  // Everything the door sent so far, exactly as it came.
  const std::string& output() const { return output_; }

  // The caller hangs up: closes the caller's side of the line.
  void hang_up();
  // Sends a signal to the door process.
  void signal(int sig);
  // Waits for the door to end, reading its output meanwhile.
  ExitInfo wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // Waits for the door to end without reading its output, as a caller who
  // has stopped reading: a door that still writes finds the line full.
  // `elapsed` is the time to the end of the process.
  ExitInfo wait_exit_unread(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Processor time (user and system, in clock ticks) the running door has
  // used so far.
  long cpu_ticks() const;

  // The pty's line settings as the door left them (pty only, line still
  // open): whether echo and canonical input are on.
  bool line_echo() const;
  bool line_canonical() const;

  pid_t pid() const { return pid_; }

 private:
  // Reads once, waiting at most `ms`; false when the line is closed.
  bool read_some(int ms);

  pid_t pid_ = -1;
  int in_fd_ = -1;   // what we write keys to
  int out_fd_ = -1;  // what we read the door's output from (same fd for a pty)
  Line line_;
  std::string output_;
  std::size_t matched_ = 0;
  bool reaped_ = false;
  int status_ = 0;
};

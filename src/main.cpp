// The door's entry point: one run is one visit.
#include <exception>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/posix_terminal.h"
#include "startup/caller_line.h"
#include "startup/startup.h"
#include "visit.h"

int main(int argc, char** argv) {
  install_hangup_handlers();
  std::vector<std::string> args(argv, argv + argc);
  // The caller's line: standard input and output, or the socket a
  // DOOR32.SYS hands over.
  const CallerLine line = caller_line(args);
  PosixTerminal term(line.in_fd, line.out_fd);
  LocalConsole console;
  if (!line.note.empty()) console.note(line.note);
  // VORMELIN_CLOCK may freeze or shift the door's clock; a value the clock
  // cannot read is noted on the console.
  SystemClock clock(&console);
  LcgRandom random;
  Visit v;
  v.screen.term = &term;
  v.console = &console;
  v.clock = &clock;
  v.random = &random;
  try {
    run_visit(v, args);
  } catch (...) {
    // run_visit ends every visit itself; this only guards the way out.
  }
  // Whatever ended the visit: what is left goes out, the line is restored,
  // and the status is 0.
  term.finish();
  return 0;
}

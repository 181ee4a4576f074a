// The door's entry point: one run is one visit.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "startup/startup.h"
#include "visit.h"

int main(int argc, char** argv) {
  ScriptedTerminal term;  // replaced by the real terminal when it lands
  LocalConsole console;
  SystemClock clock;
  LcgRandom random;
  Visit v;
  v.term = &term;
  v.console = &console;
  v.clock = &clock;
  v.random = &random;
  std::vector<std::string> args(argv, argv + argc);
  try {
    run_visit(v, args);
  } catch (const EndVisit&) {
  } catch (...) {
  }
  return 0;
}

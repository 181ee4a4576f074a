// Where the caller's line is: standard input and output as the BBS connects
// them, or the socket a DOOR32.SYS hands over.
#pragma once

#include <string>
#include <vector>

struct CallerLine {
  int in_fd = 0;
  int out_fd = 1;
  // For the sysop's console: why a handle the drop file named is not used.
  std::string note;
};

// For the door's command line (args[0] is the program path): a -D drop file
// named DOOR32.SYS with communication type 2 (telnet) names a socket the
// door inherited; when that handle is an open socket the door talks on it,
// input and output. Anything else is standard input and output.
CallerLine caller_line(const std::vector<std::string>& args);

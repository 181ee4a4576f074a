/*
 * Checks which descriptors a visit uses for the caller's line. caller_line reads the command line
 * and, for switch D with a DOOR32.SYS, the drop file; it answers with the named socket or with
 * standard input and output, plus a note when a telnet handle could not be used.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "startup/caller_line.h"
#include "support/door_test.h"

class CallerLineTest : public DoorTest {};

namespace {

// The first two lines, the connection type and the handle, vary between the cases; the rest is
// fixed filler that completes the file.
std::string door32(const std::string& type, const std::string& handle) {
  return type + "\r\n" + handle + "\r\n38400\r\nBBS\r\n1\r\nReal\r\nAlias\r\n20\r\n60\r\n1\r\n1\r\n";
}

}  // namespace

TEST_F(CallerLineTest, OnlyATelnetDoor32WithAnOpenSocketMovesTheLine) {
  int pair[2];
  // The test needs a descriptor that really is an open socket, and the pipe gives one that is open
  // but no socket.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const std::string sock = std::to_string(pair[1]);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string file;  // written as the drop file named in args[2]
    int fd;            // -1: standard input and output
    bool noted;
  };
  // Type 2 is telnet. The local and serial cases name the same open socket and must still stay on
  // standard input and output, without a note. 99999999999 does not fit in a 32-bit int and must
  // not wrap round to some other descriptor.
  const std::vector<Case> cases = {
      {"telnet with an open socket", {"vormelin", "-D", "door32.sys"}, door32("2", sock), pair[1], false},
      {"lower-case switch, name in another case", {"vormelin", "-d", "Door32.Sys"}, door32("2", sock), pair[1],
       false},
      {"local", {"vormelin", "-D", "DOOR32.SYS"}, door32("0", sock), -1, false},
      {"serial", {"vormelin", "-D", "DOOR32.SYS"}, door32("1", sock), -1, false},
      {"a pipe is no socket", {"vormelin", "-D", "DOOR32.SYS"}, door32("2", std::to_string(pipe_fds[0])), -1, true},
      {"a closed handle", {"vormelin", "-D", "DOOR32.SYS"}, door32("2", "999"), -1, true},
      {"a negative handle", {"vormelin", "-D", "DOOR32.SYS"}, door32("2", "-4"), -1, true},
      {"a handle too large for a descriptor", {"vormelin", "-D", "DOOR32.SYS"}, door32("2", "99999999999"), -1, true},
      {"no handle", {"vormelin", "-D", "DOOR32.SYS"}, "2\r\n", -1, true},
      {"another drop-file name", {"vormelin", "-D", "DOOR.SYS"}, door32("2", sock), -1, false},
      {"another switch", {"vormelin", "-W", "DOOR32.SYS"}, door32("2", sock), -1, false},
      {"no path", {"vormelin", "-D"}, "", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.args.size() >= 3) write_file(c.args[2], c.file);
    const CallerLine line = caller_line(c.args);
    EXPECT_EQ(line.in_fd, c.fd < 0 ? 0 : c.fd);
    EXPECT_EQ(line.out_fd, c.fd < 0 ? 1 : c.fd);
    EXPECT_EQ(!line.note.empty(), c.noted) << line.note;
    // Cases spell the file name in different ways, and a file left behind could be found under
    // another spelling by the next case.
    if (c.args.size() >= 3) std::remove((dir + "/" + c.args[2]).c_str());
  }
  for (int fd : {pair[0], pair[1], pipe_fds[0], pipe_fds[1]}) ::close(fd);
}

TEST_F(CallerLineTest, AMissingDoor32FileIsLeftToTheVisit) {
  const CallerLine line = caller_line({"vormelin", "-D", "DOOR32.SYS"});
  EXPECT_EQ(line.in_fd, 0);
  EXPECT_EQ(line.out_fd, 1);
  // The note stays empty, since a missing file is not reported at this point.
  EXPECT_EQ(line.note, "");
}

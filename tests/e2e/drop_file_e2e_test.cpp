// The drop files beyond DOOR.SYS, CHAIN.TXT and PCBOARD.SYS, the callers the
// door sends away, and a DOOR32.SYS that hands the door a socket, all
// through the real binary.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/caller.h"
#include "e2e/pty_runner.h"

using namespace std::chrono_literals;

namespace {

// The last line gets its line end too.
std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string door32_sys(int comm_type, int handle, const std::string& alias, const std::string& emulation = "1") {
  return crlf({std::to_string(comm_type), std::to_string(handle), "38400", "Test BBS", "1", "Real Name", alias, "20",
               "60", emulation, "1"});
}

std::string dorinfo_def(const std::string& first, const std::string& last) {
  return crlf({"Test BBS", "Sy", "Sop", "COM1", "38400 BAUD,N,8,1", "0", first, last, "Town", "1", "10", "60", "-1"});
}

// DOOR.SYS with the graphics mode of line 20.
std::string door_sys_with_graphics(const std::string& name, const std::string& graphics) {
  std::string all = door_sys(name);
  std::vector<std::string> lines;
  // Cuts the text at its line ends. Each line must end in CR LF, because the next one is taken to
  // start two bytes after the end found.
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find("\r\n", at);
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  lines[19] = graphics;
  return crlf(lines);
}

// The caller's end of a socket pair: what the door sends, and keys typed.
class SocketCaller {
 public:
  // Takes over the descriptor, which is closed by close() or at the latest by the destructor.
  explicit SocketCaller(int fd) : fd_(fd) {}
  ~SocketCaller() { close(); }
  // Setting -1 makes a second close harmless: after an explicit hang-up the destructor would
  // otherwise close a number that may by then belong to another file.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void send(std::string_view keys) {
    while (!keys.empty()) {
      // One call may take only part of the keys, hence the loop. MSG_NOSIGNAL turns writing to a
      // door that has gone into an error instead of a SIGPIPE that would end the test program; the
      // keys left are dropped, and the next wait_for shows the failure.
      ssize_t n = ::send(fd_, keys.data(), keys.size(), MSG_NOSIGNAL);
      if (n <= 0) return;
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // Searches everything received since the last match, so a text split over two reads is still
  // found, and a prompt matched once does not satisfy a later wait.
  bool wait_for(std::string_view text, std::chrono::milliseconds timeout = 8s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      std::size_t found = seen_.find(text, from_);
      if (found != std::string::npos) {
        from_ = found + text.size();
        return true;
      }
      // The time left is worked out anew on each round, so output that keeps trickling in cannot
      // stretch the wait beyond the timeout.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      struct pollfd p {fd_, POLLIN, 0};
      // A timeout or an interrupted poll goes back to the top, where the time left decides.
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(fd_, buf, sizeof buf);
      // The door's end is closed or broken. Bytes that came before that were already searched at
      // the top of the loop.
      if (n <= 0) return false;
      seen_.append(buf, static_cast<std::size_t>(n));
    }
  }
  const std::string& seen() const { return seen_; }

 private:
  int fd_;
  std::string seen_;
  std::size_t from_ = 0;
};

}  // namespace

TEST(DropFileE2E, Door32AndDorinfoNameTheCaller) {
  struct Case {
    const char* file;
    std::string bytes;
    std::string name;
  };
  // The file names differ in case, and the last entry has no last name: the door must then show
  // Zorro alone.
  const Case cases[] = {
      {"door32.sys", door32_sys(0, 0, "Doris Local"), "Doris Local"},
      {"DORINFO1.DEF", dorinfo_def("Jose", "Canseco"), "Jose Canseco"},
      {"dorinfo3.def", dorinfo_def("Zorro", ""), "Zorro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DoorDir dir;
    dir.write(c.file, c.bytes);
    PtyRunner door(dir.path(), {"-D", c.file});
    ASSERT_TRUE(door.wait_for("Continue?  <Y/N>")) << door.output();
    // Declining the first question leads straight to the comment prompt, where a bare Enter gives
    // no comment.
    door.send("n");
    ASSERT_TRUE(door.wait_for("Now Beta Testing"));
    door.send("\r");
    ASSERT_TRUE(door.wait_for("    Thank You " + c.name + " "));
    ExitInfo e = door.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
  }
}

// No key is sent in these visits: the door must print its message and end by itself with status 0,
// as a refusal is not an error of the door.
TEST(DropFileE2E, CallersTheDoorCannotServeAreSentAwayInPlainText) {
  struct Case {
    const char* what;
    std::string drop_file;
    std::string settings;  // vormelin.ini, when not empty
    std::string message;
    std::string logged;  // the sysop's log line: node, caller, problem
  };
  // The text after the semicolon must not become part of the second name, or "otto robot" would
  // not match it. That caller's lower case also shows that the comparison ignores case.
  const std::string robots = "[robot]\r\nenabled = yes\r\nnames = Rita Robot, Otto Robot ; two robots\r\n";
  const Case cases[] = {
      {"the free-slot marker", door_sys("_none"), "",
       "\r\nSorry, _NONE Marks A Free Seat And Is No Name To Play Under\r\n",
       "\tnode 1\t_none\tproblem: refused a caller named _NONE (the free-slot marker)\r\n"},
      {"no name at all", crlf({"COM1:", "38400", "8", "1", "38400"}), "",
       "\r\nSorry, Your BBS Gave No Name To Play Under\r\nPlease Tell The Sysop\r\n",
       "\tnode 1\t\tproblem: refused a caller: the drop file gives no name\r\n"},
      {"a robot's name", door_sys("otto robot"), robots,
       "\r\nSorry, That Name Belongs To The Door's Robot Player\r\nPlease Call Again Under Another Name\r\n",
       "\tnode 1\totto robot\tproblem: refused a caller named as a robot player: otto robot\r\n"},
      {"no ANSI", door_sys_with_graphics("Dora Door", "NG"), "",
       "\r\nSorry, This Game Needs An ANSI Terminal\r\nPlease Turn On ANSI In Your Terminal Or BBS Settings\r\n",
       "\tnode 1\tDora Door\tproblem: refused a caller without ANSI: Dora Door\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDir dir;
    dir.write("DOOR.SYS", c.drop_file);
    // Without settings no file is written, so those visits run with the door's defaults.
    if (!c.settings.empty()) dir.write("VORMELIN.INI", c.settings);
    PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
    if (c.message.empty()) {
      EXPECT_TRUE(door.wait_for("Continue?  <Y/N>"));
      continue;
    }
    ExitInfo e = door.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_FALSE(e.signalled);
    EXPECT_EQ(e.code, 0);
    // The whole visit is the message: no title, no escape code before it.
    EXPECT_EQ(door.output(), c.message);
    // A missing log reads as empty, so the check below fails with a message and not on the read.
    const std::string log = dir.exists("VORMELIN.LOG") ? dir.read("VORMELIN.LOG") : "";
    // The expected text begins at a tab, so what the line holds before it is not compared. For the
    // caller without a name, two tabs in a row enclose the empty name.
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

TEST(DropFileE2E, RobotNamesAreFreeWhileRobotsAreOff) {
  DoorDir dir;
  dir.write("DOOR.SYS", door_sys("Vormel Robot"));
  dir.write("vormelin.ini", "[robot]\r\nenabled = no\r\n");
  PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
  // Reaching this question proves that the caller was let in, as a refused visit shows its message
  // alone.
  EXPECT_TRUE(door.wait_for("Continue?  <Y/N>"));
}

// A BBS that passes the caller's socket: the door plays on the inherited
// descriptor the DOOR32.SYS names, and nothing goes to its standard output.
TEST(DropFileE2E, Door32SocketHandleCarriesTheWholeVisit) {
  for (bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "caller hangs up at the main menu" : "caller quits");
    int pair[2];
    // Both ends start as close-on-exec. If the door also inherited the caller's end, closing it in
    // the test would not end the stream, and the door would never notice the hang-up.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    // Only the door's end is inherited.
    ::fcntl(pair[1], F_SETFD, 0);
    DoorDir dir;
    // An inherited descriptor keeps its number in the child, so the test's own number can go into
    // the file.
    dir.write("DOOR32.SYS", door32_sys(2, pair[1], "Sock Caller"));
    // The door has to start before the test closes pair[1], since it inherits that descriptor at
    // its start. With the test's copy closed, the door's exit ends the stream and a waiting caller
    // fails at once.
    PtyRunner door(dir.path(), {"-D", "DOOR32.SYS"});
    ::close(pair[1]);
    SocketCaller caller(pair[0]);
    ASSERT_TRUE(caller.wait_for("Continue?  <Y/N>")) << caller.seen();
    // The y answers the question and the space passes the screen after it.
    caller.send("y ");
    ASSERT_TRUE(caller.wait_for(kMainMenu)) << caller.seen();
    if (hang_up) {
      caller.close();
    } else {
      caller.send("q");
      ASSERT_TRUE(caller.wait_for("Now Beta Testing, Please make a comment on any bugs found"));
      caller.send("\r");
      ASSERT_TRUE(caller.wait_for("    Thank You Sock Caller "));
    }
    ExitInfo e = door.wait_exit(3s);
    ASSERT_TRUE(e.exited);
    EXPECT_FALSE(e.signalled);
    EXPECT_EQ(e.code, 0);
    // After a hang-up the limit is stricter: under one second of the three that wait_exit allows.
    if (hang_up) {
      EXPECT_LT(e.elapsed, 1000ms);
    }
    // The terminal must stay silent, so a single byte written there instead of to the socket fails
    // the test.
    EXPECT_EQ(door.output(), "");
  }
}

// A DOOR32.SYS whose handle is no socket (here a closed descriptor) leaves
// the door on its standard input and output.
TEST(DropFileE2E, Door32HandleThatIsNoSocketKeepsStandardInput) {
  DoorDir dir;
  // The communication type is 2, as in the socket test above, so the handle alone makes the
  // difference.
  dir.write("DOOR32.SYS", door32_sys(2, 250, "Pty Caller"));
  PtyRunner door(dir.path(), {"-D", "DOOR32.SYS"});
  EXPECT_TRUE(door.wait_for("Continue?  <Y/N>"));
}

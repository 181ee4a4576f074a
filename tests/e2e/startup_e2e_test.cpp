#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/pty_runner.h"

using namespace std::chrono_literals;

namespace {

const char kConfig[] =
    "VORMELIN configuration\r\n\r\n\r\n\r\n"
    "Y  bisect the word lists\r\n"
    "1  dictionaries\r\n"
    "words.txt\r\n"
    "English words\r\n";

// A door directory with the sample data, or, where that is not there yet,
// a configuration of its own.
void ensure_config(const DoorDir& dir) {
  if (!dir.exists("vormel.cfg")) dir.write("vormel.cfg", kConfig);
}

// log.txt as the door created it, in whatever case.
std::string read_log(const DoorDir& dir) {
  return dir.exists("LOG.TXT") ? dir.read("LOG.TXT") : dir.read("log.txt");
}

std::string field(std::string_view text, std::size_t size) {
  std::string f(text);
  f.resize(size, '\0');
  return f;
}

// Waits for the title prompt.
#define WAIT_FOR_TITLE(door)                                                              \
  do {                                                                                    \
    if (!(door).wait_for("Continue?  <Y/N>"))                                             \
      FAIL() << "no title prompt; the caller saw: " << (door).output();                   \
  } while (0)

}  // namespace

TEST(StartupE2E, NoSwitchAsksToReadTheDocumentation) {
  DoorDir dir;
  ensure_config(dir);
  PtyRunner door(dir.path(), {});
  ExitInfo e = door.wait_exit();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
  EXPECT_NE(door.output().find("\r\nPlease Read The Switches Documentation\r\n"), std::string::npos);
}

TEST(StartupE2E, MissingConfigStopsAfterAKey) {
  for (bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "a directory named vormel.cfg" : "no vormel.cfg");
    DoorDir dir(false);
    dir.write("DOOR.SYS", door_sys("SYSOP"));
    if (unreadable) std::filesystem::create_directory(dir.file("vormel.cfg"));
    PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
    ASSERT_TRUE(door.wait_for("\r\nUnable to find VORMEL.CFG file"));
    // It waits for the key before it ends.
    EXPECT_FALSE(door.wait_exit(300ms).exited);
    door.send("x");
    ExitInfo e = door.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    // The sysop's log says who was stopped and why.
    const std::string why = unreadable ? "vormel.cfg: not a plain file" : "vormel.cfg: not found";
    const std::string log = dir.exists("VORMELIN.LOG") ? dir.read("VORMELIN.LOG") : "";
    EXPECT_NE(log.find("\tnode 1\tSYSOP\tproblem: " + why + "; the visit is stopped\r\n"), std::string::npos) << log;
  }
}

TEST(StartupE2E, MissingDropFileStopsAtOnce) {
  DoorDir dir;
  ensure_config(dir);
  PtyRunner door(dir.path(), {"-W", "CHAIN.TXT"});
  ExitInfo e = door.wait_exit();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
  EXPECT_NE(door.output().find("\r\nCan't find drop file"), std::string::npos);
  const std::string log = dir.exists("VORMELIN.LOG") ? dir.read("VORMELIN.LOG") : "";
  EXPECT_NE(log.find("\tlocal\t\tproblem: drop file CHAIN.TXT: not found; the visit is stopped\r\n"),
            std::string::npos)
      << log;
}

// Each drop-file kind names the caller; declining the title screen leads to
// the comment prompt, the thanks and log.txt.
TEST(StartupE2E, EachDropFileKindNamesTheCallerOnTheWayOut) {
  struct Case {
    const char* sw;
    const char* file;
    std::string bytes;
    std::string name;  // as the door must show and log it
  };
  const Case cases[] = {
      {"-D", "door.sys", door_sys("Dora Door"), "Dora Door"},
      {"-w", "CHAIN.TXT", chain_txt("Walt Chain"), "Walt Chain"},
      {"-P", "PCBOARD.SYS", pcboard_sys("Pat Board"), "Pat Board           "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sw);
    DoorDir dir;
    ensure_config(dir);
    dir.write(c.file, c.bytes);
    PtyRunner door(dir.path(), {c.sw, c.file});
    WAIT_FOR_TITLE(door);
    door.send("qn");
    ASSERT_TRUE(door.wait_for("Now Beta Testing, Please make a comment on any bugs found"));
    door.send("Hi\x1b[Dsysop\r");
    ASSERT_TRUE(door.wait_for("    Thank You " + c.name + " "));
    ExitInfo e = door.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(read_log(dir), field(c.name, 30) + "\r\n" + field("Hisysop", 75) + "\r\n\r\n");
    // The last bytes of the visit put the cursor on row 24 and reset colours.
    EXPECT_NE(door.output().find("\x1b[24;0H\x1b[0;0m"), std::string::npos);
  }
}

TEST(StartupE2E, HangUpAtTheTitlePromptEndsAtOnce) {
  DoorDir dir;
  ensure_config(dir);
  dir.write("DOOR.SYS", door_sys("SYSOP"));
  PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
  WAIT_FOR_TITLE(door);
  door.hang_up();
  ExitInfo e = door.wait_exit(3s);
  ASSERT_TRUE(e.exited);
  EXPECT_FALSE(e.signalled);
  EXPECT_EQ(e.code, 0);
  EXPECT_LT(e.elapsed, 1000ms);
}

TEST(StartupE2E, HangUpAtTheCommentPromptKeepsTheNameEntry) {
  DoorDir dir;
  ensure_config(dir);
  dir.write("DOOR.SYS", door_sys("SYSOP"));
  PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
  WAIT_FOR_TITLE(door);
  door.send("n");
  ASSERT_TRUE(door.wait_for("Now Beta Testing"));
  door.send("half a comm");
  door.drain(100ms);
  door.hang_up();
  ExitInfo e = door.wait_exit(3s);
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
  EXPECT_LT(e.elapsed, 1000ms);
  EXPECT_EQ(read_log(dir), field("SYSOP", 30) + "\r\n");
}

// A BBS that ends the door with a signal (SIGHUP, then SIGTERM) finds it
// gone at once and the line back in its cooked mode.
TEST(StartupE2E, HangUpSignalsRestoreTheLine) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    DoorDir dir;
    ensure_config(dir);
    dir.write("DOOR.SYS", door_sys("SYSOP"));
    PtyRunner door(dir.path(), {"-D", "DOOR.SYS"});
    WAIT_FOR_TITLE(door);
    EXPECT_FALSE(door.line_echo());
    EXPECT_FALSE(door.line_canonical());
    door.signal(sig);
    ExitInfo e = door.wait_exit(3s);
    ASSERT_TRUE(e.exited);
    EXPECT_FALSE(e.signalled);
    EXPECT_EQ(e.code, 0);
    EXPECT_LT(e.elapsed, 1000ms);
    EXPECT_TRUE(door.line_echo());
    EXPECT_TRUE(door.line_canonical());
  }
}

// A BBS that runs doors over plain pipes: the prompt must reach the caller
// before the door waits, and a closed input ends the visit.
TEST(StartupE2E, OverPipesThePromptArrivesBeforeTheWait) {
  DoorDir dir;
  ensure_config(dir);
  dir.write("DOOR.SYS", door_sys("SYSOP"));
  PtyRunner door(dir.path(), {"-D", "DOOR.SYS"}, {}, PtyRunner::Line::pipes);
  WAIT_FOR_TITLE(door);
  door.send("n");
  ASSERT_TRUE(door.wait_for("Now Beta Testing"));
  door.hang_up();
  ExitInfo e = door.wait_exit(3s);
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
  EXPECT_LT(e.elapsed, 1000ms);
}

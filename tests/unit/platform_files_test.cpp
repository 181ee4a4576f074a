/*
 * Runs the door's file operations against a real directory and checks both the outcome and the
 * reason text they hand back. One table of writes is used twice: with links and a FIFO standing
 * where the file should be, which must be refused, and with a plain file or none, which must work.
 * The other tests cover owners' names, the wording of failures, the filling of a new file, reading
 * through a link and the wait for the directory lock. File names in the table are relative, so the
 * door directory has to be the working directory.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/file_facts.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/hangup.h"
#include "support/door_test.h"
#include "support/pipe_line.h"

namespace {

namespace fs = std::filesystem;


// The door directory, and beside it a directory the door must never write
// into: the place links in the door directory lead to.
class FilesTest : public DoorTest {
 protected:
  std::string outside_file(const std::string& name) const { return outside + "/" + name; }

  // Must stay above outside: members are initialised in the order they are declared, and outside
  // takes its path from this one.
  DoorDir outside_dir{false};
  const std::string outside = outside_dir.path();
};

// One way the door writes a file, and whether it went through.
struct Write {
  const char* file;
  const char* how;
  // Returns true when the write went through; otherwise the reason is left in *why.
  std::function<bool(std::string* why)> run;
};

// The order matters to EveryWriteWorksOnAPlainFileAndOnNoFile, which checks GAME001.DAT after the
// loop: "create" has to be the last entry that writes that file.
const Write kWrites[] = {
    {"LOG.TXT", "append", [](std::string* why) { return files::append_text("LOG.TXT", "ALICE\n", why); }},
    {"GAME001.HIS", "append",
     [](std::string* why) { return files::append_text("GAME001.HIS", "ALICE Played CAT\n", why); }},
    {"GAME001.HIS", "replace",
     [](std::string* why) { return files::write_replace("GAME001.HIS", "ALICE Created Game 1\r\n", why); }},
    {"GAME001.DAT", "replace",
     [](std::string* why) { return files::write_replace("GAME001.DAT", std::string(568, 'g'), why); }},
    {"GAME001.DAT", "create",
     [](std::string* why) {
       // Only created counts as success; exists and failed both become false.
       return files::create_new("GAME001.DAT", std::string(568, 'g'), why) == files::CreateResult::created;
     }},
    {"VORMELIN.LCK", "lock",
     [](std::string* why) {
       // The wait is in milliseconds. The lock lives only inside this function, so its reason is
       // copied out before it goes.
       files::DirectoryLock lock(200);
       *why = lock.why();
       return lock.held();
     }},
};

// What stands in the place of the file the door writes.
enum class InPlace { link_to_file, link_to_nowhere, hard_link, fifo };

struct Intruder {
  const char* what;
  InPlace kind;
};

const Intruder kIntruders[] = {
    {"a symbolic link to a file elsewhere", InPlace::link_to_file},
    {"a symbolic link to a file not there yet", InPlace::link_to_nowhere},
    {"a hard link to a file elsewhere", InPlace::hard_link},
    {"a FIFO", InPlace::fifo},
};

TEST_F(FilesTest, NothingIsWrittenThroughALinkOrIntoAnythingButAPlainFile) {
  const std::string kOutsideBytes = "the sysop's own file\n";
  for (const Write& write : kWrites) {
    for (const Intruder& intruder : kIntruders) {
      SCOPED_TRACE(std::string(write.how) + " " + write.file + " with " + intruder.what + " in its place");
      const std::string target = outside_file("target");
      fs::remove(target);
      fs::remove(write.file);
      std::ofstream(target, std::ios::binary | std::ios::trunc) << kOutsideBytes;
      // The target is removed again before the link is made, which leaves the link pointing at
      // nothing.
      if (intruder.kind == InPlace::link_to_nowhere) fs::remove(target);
      switch (intruder.kind) {
        case InPlace::link_to_file:
        case InPlace::link_to_nowhere:
          fs::create_symlink(target, write.file);
          break;
        case InPlace::hard_link:
          fs::create_hard_link(target, write.file);
          break;
        case InPlace::fifo:
          // Opening a FIFO for writing normally blocks until a reader comes. There is none here,
          // so a write that waited for one would hang the test.
          ASSERT_EQ(::mkfifo(write.file, 0664), 0);
          break;
      }

      std::string why;
      EXPECT_FALSE(write.run(&why)) << "written through " << intruder.what;
      EXPECT_NE(why.find(write.file), std::string::npos) << "the reason names no file: " << why;

      struct stat st {};
      // lstat looks at the link itself; stat would follow it and fail on the link to nowhere.
      ASSERT_EQ(::lstat(write.file, &st), 0) << "what stood in the file's place is gone";
      switch (intruder.kind) {
        case InPlace::link_to_file:
          EXPECT_TRUE(S_ISLNK(st.st_mode));
          EXPECT_EQ(read_whole(target), kOutsideBytes);
          break;
        case InPlace::link_to_nowhere:
          EXPECT_TRUE(S_ISLNK(st.st_mode));
          EXPECT_FALSE(fs::exists(target)) << "the link's target was created";
          break;
        case InPlace::hard_link:
          // Two names share the file: the target and the one in the door directory. Renaming a
          // copy over the second would leave the target's bytes alone and still bring the count
          // down to 1, so the bytes alone would not show it.
          EXPECT_EQ(st.st_nlink, 2u) << "the hard link was replaced";
          EXPECT_EQ(read_whole(target), kOutsideBytes);
          break;
        case InPlace::fifo:
          EXPECT_TRUE(S_ISFIFO(st.st_mode));
          break;
      }
      fs::remove(write.file);
    }
  }
  // No copy was left behind either.
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Replacing and creating go through a copy, so a refused write could leave one lying in the
    // directory.
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
  }
}

// The sysop's check names owners without the name services (the static
// tools cannot load them): from the password file, else by number.
TEST_F(FilesTest, OwnersAreNamedFromThePasswordFileOrByTheirNumber) {
  const uid_t me = ::geteuid();
  EXPECT_EQ(files::user_id(), static_cast<long>(me));
  // getpwuid returns a pointer to storage that a later call may overwrite, so pw must not be used
  // after the search for a nameless user below.
  const passwd* pw = ::getpwuid(me);
  ASSERT_NE(pw, nullptr) << "the test's own user has no password entry";
  EXPECT_EQ(files::user_name(), pw->pw_name);
  write_file("MINE.TXT", "x");
  auto mine = files::entry("MINE.TXT");
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->owner_id, static_cast<long>(me));
  EXPECT_EQ(mine->owner, pw->pw_name);
  // Ends the test here for an ordinary user; the checks above have already run and still count.
  if (me != 0) GTEST_SKIP() << "giving a file to a user without a name needs root";
  uid_t nameless = 4242421;
  while (::getpwuid(nameless) != nullptr) ++nameless;
  write_file("THEIRS.TXT", "x");
  // A group of -1 tells chown to leave the group as it is.
  ASSERT_EQ(::chown("THEIRS.TXT", nameless, static_cast<gid_t>(-1)), 0);
  auto theirs = files::entry("THEIRS.TXT");
  ASSERT_TRUE(theirs);
  EXPECT_EQ(theirs->owner_id, static_cast<long>(nameless));
  EXPECT_EQ(theirs->owner, std::to_string(nameless));
}

TEST_F(FilesTest, EveryWriteWorksOnAPlainFileAndOnNoFile) {
  for (const Write& write : kWrites) {
    for (bool present : {false, true}) {
      SCOPED_TRACE(std::string(write.how) + " " + write.file + (present ? " over a plain file" : " with no file"));
      fs::remove(write.file);
      if (present) write_file(write.file, "old\r\n");
      // Filled beforehand to show that a successful write empties the reason instead of leaving an
      // old one there.
      std::string why = "stale";
      const bool created = std::string(write.how) == "create";
      // A game file is only ever created where there is none.
      const bool expected = !(created && present);
      EXPECT_EQ(write.run(&why), expected) << why;
      EXPECT_EQ(why, expected ? "" : std::string(write.file) + ": exists");
    }
  }
  // The last append ran over a plain file, so the old line is still there, and the "\n" of the new
  // text was stored as "\r\n".
  EXPECT_EQ(read_file("LOG.TXT"), "old\r\nALICE\r\n");
  EXPECT_EQ(read_file("GAME001.DAT"), "old\r\n");  // the create over it changed nothing
}

TEST_F(FilesTest, AFailedOperationSaysWhichFileWhatStepAndWhy) {
  // Made in lower case and later opened as HELP.TXT: the lookup ignores case, and the reason gives
  // the name as it is on disk.
  ASSERT_TRUE(fs::create_directory(dir + "/help.txt"));
  ASSERT_TRUE(fs::create_directory(dir + "/GAME002.DAT"));
  // Linux file systems commonly limit a name to 255 bytes, so 300 make stat itself fail.
  const std::string too_long(300, 'N');
  struct Case {
    const char* what;
    // Returns false when the operation fails in the way the case expects. The create cases compare
    // with one particular result, so any other result comes out as true and fails the check.
    std::function<bool(std::string* why)> run;
    std::string why;
  };
  const Case cases[] = {
      {"read a directory",
       [](std::string* why) { return files::read_text("help.txt", SIZE_MAX, why).has_value(); },
       "help.txt: not a plain file"},
      {"read a name too long",
       [&](std::string* why) { return files::read_all(too_long, SIZE_MAX, why).has_value(); },
       too_long + ": stat: File name too long"},
      {"read a missing file (no reason: it is simply not there)",
       [](std::string* why) { return files::read_all("NOTHERE.TXT", SIZE_MAX, why).has_value(); }, ""},
      {"open a directory for reading",
       [](std::string* why) {
         files::ReadFile f;
         return f.open("HELP.TXT", why);
       },
       "help.txt: not a plain file"},
      {"open a missing file for reading",
       [](std::string* why) {
         files::ReadFile f;
         return f.open("TEST.DIC", why);
       },
       ""},
      {"replace a directory", [](std::string* why) { return files::write_replace("GAME002.DAT", "x", why); },
       "GAME002.DAT: not a plain file, left alone"},
      {"replace in a missing directory",
       [](std::string* why) { return files::write_replace("nodir/GAME001.DAT", "x", why); },
       "nodir/GAME001.DAT: create copy: No such file or directory"},
      {"create in a missing directory",
       [](std::string* why) {
         return files::create_new("nodir/GAME001.DAT", "x", why) != files::CreateResult::failed;
       },
       "nodir/GAME001.DAT: create copy: No such file or directory"},
      {"create where a game is",
       [](std::string* why) { return files::create_new("GAME002.DAT", "x", why) != files::CreateResult::exists; },
       "GAME002.DAT: exists"},
      {"append in a missing directory",
       [](std::string* why) { return files::append_text("nodir/LOG.TXT", "x", why); },
       "nodir/LOG.TXT: open: No such file or directory"},
      {"remove a missing file", [](std::string* why) { return files::remove("GAME009.DAT", why); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why = "stale";
    EXPECT_FALSE(c.run(&why));
    // A file that is simply missing gives an empty reason, which also shows that "stale" was
    // cleared.
    EXPECT_EQ(why, c.why);
  }
}

TEST_F(FilesTest, ANewFileIsFilledWholeOrRemovedAgain) {
  // Written and synced: the file holds the bytes.
  int fd = ::open("WHOLE.TXT", O_WRONLY | O_CREAT | O_EXCL, 0664);
  ASSERT_GE(fd, 0);
  int err = 0;
  // The result is null on success, otherwise the name of the step that failed, with the error
  // number in err.
  EXPECT_EQ(file_io::fill_new_file(fd, "WHOLE.TXT", "ALICE\r\n", err), nullptr);
  EXPECT_EQ(read_file("WHOLE.TXT"), "ALICE\r\n");
  // A write that cannot be done (a full disk) names the step and removes
  // the file, so no half-written copy is left to take a name.
  write_file("HALF.TXT", "");
  // Every write to /dev/full fails with ENOSPC. The descriptor does not belong to HALF.TXT; the
  // name passed along decides which file is removed.
  fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_STREQ(file_io::fill_new_file(fd, "HALF.TXT", "ALICE\r\n", err), "write");
  EXPECT_EQ(err, ENOSPC);
  EXPECT_FALSE(fs::exists("HALF.TXT"));
}

TEST_F(FilesTest, ReadingFollowsALinkToAFileElsewhere) {
  // A sysop may keep a word list or art in one place for several doors.
  std::ofstream(outside_file("WORDS.DIC"), std::ios::binary) << "CAT\r\nDOG\r\n";
  fs::create_symlink(outside_file("WORDS.DIC"), "TEST.DIC");
  // Found under another case, and each "\r\n" is read as "\n", so the 10 bytes on disk become 8.
  // size() below reports the 10 stored bytes.
  EXPECT_EQ(files::read_text("test.dic"), "CAT\nDOG\n");
  files::ReadFile f;
  EXPECT_TRUE(f.open("TEST.DIC"));
  EXPECT_EQ(f.size(), 10);
}

TEST_F(FilesTest, LockHeldElsewhereIsGivenUpWithTheReason) {
  const int other = ::open("VORMELIN.LCK", O_RDWR | O_CREAT, 0664);
  ASSERT_GE(other, 0);
  // A flock lock belongs to the open file and not to the process, so a second open of the same
  // file is refused even within this one process.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  auto start = std::chrono::steady_clock::now();
  {
    files::DirectoryLock lock(300);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.why(), "VORMELIN.LCK: held by another process for 0.3 s");
  }
  EXPECT_GE(ms_since(start), 300);  // tried for the whole time, not once
  ::close(other);
  // Closing the other descriptor released its lock, so the same wait now succeeds and leaves no
  // reason.
  files::DirectoryLock lock(300);
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(lock.why(), "");
}

TEST_F(FilesTest, LockHeldForAMomentIsWaitedFor) {
  // Another node holds the lock for its check-and-write; this one waits.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    // The child leaves through _exit on every path, so it never runs the rest of the test or the
    // fixture's clean-up on the shared directory. Its exit also releases the lock.
    int fd = ::open("VORMELIN.LCK", O_RDWR | O_CREAT, 0664);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    // Sent only once the lock is held, so the parent's read cannot return too early.
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    ::usleep(200 * 1000);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  auto start = std::chrono::steady_clock::now();
  files::DirectoryLock lock(3000);
  EXPECT_TRUE(lock.held()) << lock.why();
  // The child holds the lock for 200 ms after its signal. Asking for only 100 leaves room for a
  // parent that starts its wait late.
  EXPECT_GE(ms_since(start), 100);  // it was held when the wait began
  int status = 0;
  ::waitpid(holder, &status, 0);
  EXPECT_EQ(status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(FilesTest, HangUpEndsTheWaitForALock) {
  // The wait runs in a child process of its own, so the hang-up flag it
  // sets stays there.
  const int other = ::open("VORMELIN.LCK", O_RDWR | O_CREAT, 0664);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t waiter = ::fork();
  if (waiter == 0) {
    // Without a handler SIGHUP would kill the child, and WIFEXITED below would be false.
    install_hangup_handlers();
    files::DirectoryLock lock;  // the full five seconds
    const std::string why = lock.why();
    // The child has its own copy of memory, so the reason has to travel back through the pipe.
    ssize_t n = ::write(report[1], why.data(), why.size());
    ::_exit(lock.held() || n < 0 ? 1 : 0);
  }
  ::close(report[1]);
  ::usleep(150 * 1000);
  // Measured from the signal, sent about 150 ms after the fork. A wait that ignored it would go on
  // for nearly five seconds, far over the limit of one.
  auto start = std::chrono::steady_clock::now();
  ::kill(waiter, SIGHUP);
  int status = 0;
  ::waitpid(waiter, &status, 0);
  EXPECT_LT(ms_since(start), 1000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the lock was taken";
  char buffer[200] = {};
  // The child has exited and the parent has closed its own write end, so this read returns at once
  // even if nothing was written.
  ssize_t n = ::read(report[0], buffer, sizeof buffer - 1);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
            "VORMELIN.LCK: the wait for it ended by a hang-up");
  ::close(report[0]);
  ::close(other);
}

}  // namespace

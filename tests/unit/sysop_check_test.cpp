// vormsysop check: each fault the check looks for, one case of a table on
// an otherwise sound door directory, and --fix removing only what is safe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/files.h"
#include "platform/processes.h"
#include "unit/sysop_fixture.h"

namespace {

namespace fs = std::filesystem;

// Writes a file in the current directory, replacing what was there. Binary mode keeps CR LF,
// Ctrl-Z and the raw bytes of a game record exactly as the case gives them.
void put(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A process id that no process has now.
long ended_pid() {
  // Starts high and steps over ids in use. The result holds only for the moment, as a new process
  // may take the id later.
  long pid = 4000000;
  while (files::process_running(pid)) ++pid;
  return pid;
}

// A door directory that the check finds nothing wrong with, so that a finding in a test comes from
// the change that test made. Game 2 is the one the cases damage, link to or take files away from.
class SysopCheck : public SysopTest {
 protected:
  SysopCheck() { store_game(2, sound_game()); }
  // An in-progress game with two players. It comes back by value, so a case can alter its own copy
  // before storing it.
  GameRecord sound_game() const { return game_of('i', {{"alice", 10}, {"bob", 20}}); }
  // Runs the check in a copy of this sound door with one change made.
  std::string check_with(const std::function<void()>& change, int& status) {
    // The check and the change functions work on the current directory, so the door is copied to a
    // directory below this one, entered, and left again at the end for the next case to start from
    // the unchanged door.
    const fs::path home = fs::current_path();
    const fs::path copy = home / ("case" + std::to_string(++cases_));
    fs::create_directory(copy);
    for (const auto& entry : fs::directory_iterator(home)) {
      // Only plain files are copied, which also keeps the directories of earlier cases (case1,
      // case2 and so on) out of the new copy.
      if (entry.is_regular_file()) fs::copy_file(entry.path(), copy / entry.path().filename());
    }
    fs::current_path(copy);
    change();
    std::ostringstream text;
    // Each case gets its own output stream, so a finding of one case cannot satisfy the next; the
    // error stream is the fixture's and is shared.
    SysopRun r{now, today, text, err};
    status = check_command(r, false);
    fs::current_path(home);
    return text.str();
  }

  // Filled by the "lock held" case. It is a member, not a local of that case's function, because
  // the lock must still be held when the check runs after the function has returned; it is let go
  // with the fixture.
  std::optional<files::DirectoryLock> held_lock_;

 private:
  // Numbers the copies, so that no case meets files another one left.
  int cases_ = 0;
};

// The baseline for the table below: without a change the status is 0 and this one line is the
// whole output.
TEST_F(SysopCheck, SoundDoorHasNoFindings) {
  SysopRun r = sysop();
  EXPECT_EQ(check_command(r, false), 0);
  EXPECT_EQ(out.str(), "No problems found.\n");
}

TEST_F(SysopCheck, EachFaultGetsALineSayingWhatToDo) {
  // Worked out once before the table, since the crash-copy case needs the same id in the file name
  // it creates and in the line it expects.
  const std::string dead = std::to_string(ended_pid());
  struct Case {
    const char* fault;
    std::function<void()> change;
    std::string line;  // the start of the finding's line
    int status = 1;    // 0 for a note with nothing to do
  } cases[] = {
      {"no vormel.cfg", [] { fs::remove("vormel.cfg"); }, "vormel.cfg: missing; callers see"},
      {"count and list differ", [] { put("vormel.cfg", "n\r\n\r\n\r\n\r\nY\r\n2\r\nTEST.DIC\r\nTest Words\r\n"); },
       "VORMEL.CFG: dictionary count 2 but 1 listed; 1 offered; correct vormel.cfg"},
      {"no dictionary listed", [] { put("vormel.cfg", "n\r\n\r\n\r\n\r\nY\r\n1\r\n"); },
       "VORMEL.CFG lists no dictionary; correct vormel.cfg"},
      {"word list missing", [] { fs::remove("TEST.DIC"); },
       "VORMEL.CFG: dictionary 1 (TEST.DIC) not found; no word of a game with that dictionary is found; put the word"
       " list in the door directory"},
      {"words out of order", [] { put("TEST.DIC", "CAT\r\nBED\r\n"); },
       "TEST.DIC:2: \"BED\": sorts before the line before (CAT); the door may miss words: make the list again"},
      {"empty line", [] { put("TEST.DIC", "BED\r\n\r\nCAT\r\n"); }, "TEST.DIC:2: \"\": empty line;"},
      {"not letters", [] { put("TEST.DIC", "BED\r\nCAT'S\r\n"); },
       "TEST.DIC:2: \"CAT'S\": holds something other than the letters a to z;"},
      {"over-long word", [] { put("TEST.DIC", "ABCDEFGHIJKLMNOP\r\n"); },
       "TEST.DIC:1: \"ABCDEFGHIJKLMNOP\": longer than 15 letters;"},
      {"empty word list", [] { put("TEST.DIC", ""); },
       "TEST.DIC: holds no word of 2 to 15 letters a to z, so every word played with it is refused; make the list"
       " again with vormdict make"},
      {"word list of unplayable lines", [] { put("TEST.DIC", "A\r\nB\r\n"); }, "TEST.DIC: holds no word of 2 to 15"},
      {"text after Ctrl-Z", [] { put("TEST.DIC", "BED\r\nCAT\r\n\x1aZZZ\r\n"); }, "TEST.DIC:3: \"\": text after the Ctrl-Z"},
      {"art missing", [] { fs::remove("q.ans"); }, "q.ans: missing; callers see an empty picture there"},
      {"art too big", [] { put("title.ans", std::string(800, 'x')); },
       "title.ans: 800 bytes as the door reads it (CRs dropped, up to a Ctrl-Z); the door shows only the first 739"},
      {"no help", [] { fs::remove("help.txt"); }, "help.txt: missing;"},
      {"damaged game", [this] {
         std::string bytes = record_bytes(sound_game());
         // Byte 278 of a record is the game's status, and x is not a valid one. The file keeps its
         // full length, so the finding is about the content and not the size.
         bytes[278] = 'x';
         put("GAME002.DAT", bytes);
       }, "GAME002.DAT: damaged (the status is 'x'); the door leaves it alone"},
      {"short game file", [] { put("GAME002.DAT", "GAME"); }, "GAME002.DAT: damaged (4 bytes, a game file holds 568)"},
      {"a tile lost", [this] {
         GameRecord g = sound_game();
         // One tile fewer in the bag while board and racks stay the same, so the total comes to 97
         // and not 98.
         --g.bag[4];
         put("GAME002.DAT", record_bytes(g));
       }, "GAME002.DAT: holds 97 tiles on the board, the racks and in the bag, not 98"},
      {"unlisted dictionary", [this] {
         GameRecord g = sound_game();
         g.dictionary = 3;
         put("GAME002.DAT", record_bytes(g));
       }, "GAME002.DAT: plays with dictionary 3, which vormel.cfg does not list"},
      {"one player in progress", [this] { put("GAME002.DAT", record_bytes(game_of('i', {{"alice", 1}}))); },
       "GAME002.DAT: in progress with 1 players, for 2 to 4;"},
      {"one caller in two slots", [this] {
         put("GAME002.DAT", record_bytes(game_of('i', {{"alice", 1}, {"alice", 2}})));
       }, "GAME002.DAT: alice holds slots 1 and 2;"},
      {"waiting without players", [this] {
         GameRecord g = game_of('w', {{"carol", 0}});
         // The game is built with a player, whose name is then overwritten with the mark of an
         // empty slot, which leaves a waiting game that nobody is in.
         set_text(g.slots[0].name, kNoPlayer);
         put("GAME002.DAT", record_bytes(g));
       }, "GAME002.DAT: waiting with no player in it;"},
      {"history without game", [] { put("GAME005.HIS", "old\r\n"); },
       "GAME005.HIS: the history of a game that no longer exists; safe to delete (check --fix removes it)"},
      {"game without history", [] { fs::remove("GAME002.HIS"); }, "GAME002.DAT: has no history file (GAME002.HIS)", 0},
      {"longer than a record", [this] { put("GAME002.DAT", record_bytes(sound_game()) + "tail"); },
       "GAME002.DAT: 572 bytes; the door reads the first 568 and writes only those back; nothing to do", 0},
      // The door refuses to write through a link: the game cannot be saved.
      {"game a symbolic link", [] {
         // The game's content stays readable through the link, so what the check reports is the
         // link itself and not a missing or damaged game.
         fs::rename("GAME002.DAT", "keep.dat");
         fs::create_symlink("keep.dat", "GAME002.DAT");
       }, "GAME002.DAT: a symbolic link to keep.dat; the door reads through it but refuses every write to it, so callers"
          " who play in it see \"Unable To Save The Game, Please Tell The Sysop\"; put the file itself in its place:"
          " cp --remove-destination keep.dat GAME002.DAT"},
      {"game a hard link", [] { fs::create_hard_link("GAME002.DAT", "other.dat"); },
       "GAME002.DAT: a file with 2 names (a hard link); the door refuses every write to it, so callers who play in it"
       " see \"Unable To Save The Game, Please Tell The Sysop\"; give it a name of its own: cp GAME002.DAT"
       " GAME002.DAT.copy && mv GAME002.DAT.copy GAME002.DAT"},
      {"history a hard link", [] { fs::create_hard_link("GAME002.HIS", "other.his"); },
       "GAME002.HIS: a file with 2 names (a hard link); the door refuses every write to it, so the door stores the"
       " game's moves but not their history lines;"},
      {"lock file a symbolic link", [] { fs::create_symlink("/tmp", "VORMELIN.LCK"); },
       "VORMELIN.LCK: a symbolic link to /tmp; the door reads through it but refuses every write to it, so no node can"
       " store a game"},
      {"a directory for a game", [] { fs::create_directory("GAME007.DAT"); },
       "GAME007.DAT: a directory, not a file; the door passes it over and never uses that game number"},
      {"a FIFO for a game", [] { ASSERT_EQ(::mkfifo("GAME007.DAT", 0600), 0); },
       "GAME007.DAT: a FIFO, not a file; the door passes it over"},
      {"copy left by a crash", [&] { put(".GAME002.DAT.new" + dead, "x"); },
       ".GAME002.DAT.new" + dead + ": a copy left by process " + dead + ", which no longer runs"},
      // Another open of the lock file: its lock conflicts even in this process.
      {"lock held", [this] { held_lock_.emplace(); }, "VORMELIN.LCK: held for over 2 s by process " + std::to_string(::getpid()) + ", which still runs"},
      {"hall of fame line", [] { put("VORMFAME.TXT", "a note\r\n"); }, "VORMFAME.TXT:1: not a hall-of-fame line"},
  };
  for (const Case& c : cases) {
    // A value that none of the cases expects, so a status that was never set fails the comparison.
    int status = -1;
    const std::string text = check_with(c.change, status);
    EXPECT_EQ(status, c.status) << c.fault;
    // The finding starts a line of its own.
    EXPECT_NE(("\n" + text).find("\n" + c.line), std::string::npos) << c.fault << ":\n" << text;
  }
}

// The lock belongs to the open file, which the sleep inherited, while the process recorded as its
// holder is gone. The check has to tell this from a lock whose holder still runs, the "lock held"
// case above.
TEST_F(SysopCheck, LockKeptByAProcessWhoseStarterEnded) {
  // flock takes the lock and ends; the sleep it leaves behind keeps the file
  // open, so the lock stays with an ended process's id.
  ASSERT_EQ(std::system("bash -c '(flock -x 9; sleep 30 >/dev/null 2>&1 & echo $! > sleeper.pid) 9>>VORMELIN.LCK'"), 0);
  // The shell wrote the id of the background sleep to a file, the only way for the test to learn
  // which process to end.
  long sleeper = 0;
  std::ifstream("sleeper.pid") >> sleeper;
  // An id of 0 must not reach the kill below, where it would signal the whole process group, this
  // test included.
  ASSERT_GT(sleeper, 0);
  fs::remove("sleeper.pid");
  SysopRun r = sysop();
  // The check has to run while the sleep still holds the lock. Its status is stored so that the
  // sleep can be ended before the results are compared.
  const int status = check_command(r, false);
  ::kill(static_cast<pid_t>(sleeper), SIGTERM);
  EXPECT_EQ(status, 1);
  // The id of the ended process is not known to the test, so only the text on either side of it is
  // compared.
  EXPECT_NE(out.str().find("VORMELIN.LCK: locked by process "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(", which no longer runs, so a process it started holds the lock"), std::string::npos);
}

TEST_F(SysopCheck, FixRemovesOnlyLeftoverCopiesAndOrphanedHistories) {
  const std::string dead = std::to_string(ended_pid());
  // This test's own id stands for a door that is still running, so the copy named after it counts
  // as one being written and must stay.
  const std::string live = std::to_string(::getpid());
  write_file("GAME005.HIS", "old\r\n");
  write_file(".GAME002.DAT.new" + dead, "x");
  write_file(".GAME002.HIS.new" + live, "being written");
  // Game 3 is damaged but its file exists, so its history is not an orphan: neither file may be
  // removed, and the game is the one problem that remains.
  std::string damaged = record_bytes(sound_game());
  damaged[278] = 'x';
  write_file("GAME003.DAT", damaged);
  write_file("GAME003.HIS", "kept\r\n");
  // Has .new and a number like the door's copies, but not the rest of their name, so --fix must
  // leave it.
  write_file("notes.new12", "not a copy of the door's");

  SysopRun r = sysop();
  EXPECT_EQ(check_command(r, true), 1);  // the damaged game stays a problem
  EXPECT_NE(out.str().find("\n  removed GAME005.HIS\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\n  removed .GAME002.DAT.new" + dead + "\n"), std::string::npos) << out.str();
  // What was removed no longer counts: of the three findings only the damaged game is left to see
  // to.
  EXPECT_NE(out.str().find("1 problem to see to."), std::string::npos) << out.str();
  EXPECT_FALSE(file_exists("GAME005.HIS"));
  EXPECT_FALSE(file_exists(".GAME002.DAT.new" + dead));
  for (std::string kept : {".GAME002.HIS.new" + live, std::string("GAME003.DAT"), std::string("GAME003.HIS"),
                           std::string("GAME002.DAT"), std::string("GAME002.HIS"), std::string("notes.new12")}) {
    EXPECT_TRUE(file_exists(kept)) << kept;
  }

  // A second run with --fix finds nothing more to remove, yet still returns 1 for the damaged
  // game.
  std::ostringstream again;
  SysopRun second{now, today, again, err};
  EXPECT_EQ(check_command(second, true), 1);
  EXPECT_EQ(again.str().find("removed"), std::string::npos) << again.str();
}

}  // namespace

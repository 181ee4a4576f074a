// A process that keeps VORMELIN.LCK locked (a node stuck in its write, or
// something that has nothing to do with the door, as `flock VORMELIN.LCK
// sleep 3600`) must hold no caller: a confirmed move is given up after a
// few seconds with the door's own message and nothing of it stored, and a
// hang-up during the wait ends the visit at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "e2e/door_games.h"
#include "e2e/pty_runner.h"
#include "store/game_store.h"

namespace {

using namespace std::chrono_literals;

const char kSaveFailed[] = "Unable To Save The Game, Please Tell The Sysop ";

// The test process holds the door directory's lock while it lives (and only
// it: the doors it starts must not inherit the lock with the descriptor).
class HeldLock {
 public:
  explicit HeldLock(const DoorDir& dir) : fd_(::open(dir.file("VORMELIN.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() { release(); }
  bool held() const { return held_; }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

 private:
  int fd_;
  bool held_ = false;
};

class StuckLockE2E : public ::testing::Test {
 protected:
  StuckLockE2E() {
    prepare_door(dir, {"ALICE", "BOB"});
    store_game_file(dir, 1, planned_game({"ALICE", "BOB"}),
                    "ALICE Created Game 1 On 1/1/2024\r\nDictionary to Use : \r\nTest Words\r\n");
    game = dir.read("GAME001.DAT");
    history = history_of(dir, 1);
  }

  // From the main menu: ALICE's planned play in game 1, confirmed.
  static void confirm_play(Node& alice) {
    ASSERT_TRUE(alice.open_game(1, kTurnMenu));
    ASSERT_TRUE(alice.to_play_confirmation(1));
    alice.type("y");
  }

  DoorDir dir{false};
  std::string game, history;
};

TEST_F(StuckLockE2E, ConfirmedMoveIsGivenUpWithTheDoorsMessageAndNothingStored) {
  HeldLock lock(dir);
  ASSERT_TRUE(lock.held());
  Node alice(dir, "ALICE");
  ASSERT_TRUE(alice.to_main_menu());
  ASSERT_NO_FATAL_FAILURE(confirm_play(alice));
  ASSERT_TRUE(alice.see(kSaveFailed, 10s));
  EXPECT_EQ(dir.read("GAME001.DAT"), game) << "the move was stored under a lock held elsewhere";
  EXPECT_EQ(history_of(dir, 1), history) << "the move's history line was written";
  alice.type(" ");
  ASSERT_TRUE(alice.see(kMainMenu));

  // Once the lock is free the same move goes through: nothing was half-done.
  lock.release();
  ASSERT_NO_FATAL_FAILURE(confirm_play(alice));
  ASSERT_TRUE(alice.see(kGameViewMenu));
  GameRecord g{};
  ASSERT_TRUE(decode_record(dir.read("GAME001.DAT"), g));
  EXPECT_TRUE(play_on_board(g, 1));
  EXPECT_EQ(tiles_in_play(g), kBagTiles);
  EXPECT_EQ(occurrences(history_of(dir, 1), "ALICE Played CAT On "), 1);
  ASSERT_TRUE(alice.close_game());
  EXPECT_TRUE(alice.leave());
}

TEST_F(StuckLockE2E, HangUpDuringTheWaitEndsTheVisitAtOnce) {
  HeldLock lock(dir);
  ASSERT_TRUE(lock.held());
  Node alice(dir, "ALICE");
  ASSERT_TRUE(alice.to_main_menu());
  ASSERT_NO_FATAL_FAILURE(confirm_play(alice));
  alice.door().drain(500ms);  // the door is waiting for the lock
  ASSERT_EQ(alice.door().output().find(kSaveFailed), std::string::npos);

  alice.door().signal(SIGHUP);
  ExitInfo e = alice.door().wait_exit(5s);
  ASSERT_TRUE(e.exited) << "still running 5 s after the hang-up";
  std::printf("[ lock wait ] ended %lld ms after the signal\n", static_cast<long long>(e.elapsed.count()));
  // A guard against a door held by the lock, not a speed check.
  EXPECT_LT(e.elapsed, 2s);
  EXPECT_FALSE(e.signalled) << "ended by signal " << e.signal;
  EXPECT_EQ(e.code, 0);
  EXPECT_TRUE(alice.door().line_echo()) << "line left without echo";
  EXPECT_EQ(dir.read("GAME001.DAT"), game);
  EXPECT_EQ(history_of(dir, 1), history);
}

}  // namespace

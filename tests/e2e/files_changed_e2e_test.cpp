// Word lists and graph caches changed under the robots' pass: a sysop copies
// a new list over the old one in place (`cp new.dic english.dic`) while
// visits and the nightly `vormsysop robots` run, and a cache is cut short in
// place. No visit or run may die of it: each ends with status 0, the caller's
// line as it was, and every game whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/caller.h"
#include "e2e/door_games.h"

namespace {

constexpr int kGames = 4;

// Rewrites the word list in place, over and over: truncated to nothing, then
// written again in slices, as `cp` does; and cuts every graph cache of the
// directory to half its length in place. Until stopped.
class InPlaceRewriter {
 public:
  InPlaceRewriter(const DoorDir& dir, std::string list_name)
      : dir_(dir.path()), list_(dir.file(list_name)), bytes_(dir.read(list_name)) {
    thread_ = std::thread([this] { run(); });
  }
  ~InPlaceRewriter() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long rounds() const { return rounds_; }
  long caches_cut() const { return caches_cut_; }

 private:
  void run() {
    while (!stop_) {
      const int fd = ::open(list_.c_str(), O_WRONLY | O_TRUNC);
      if (fd >= 0) {
        for (std::size_t at = 0; at < bytes_.size() && !stop_;) {
          const ssize_t n = ::write(fd, bytes_.data() + at, std::min<std::size_t>(64 * 1024, bytes_.size() - at));
          if (n <= 0) break;
          at += static_cast<std::size_t>(n);
        }
        ::close(fd);
      }
      for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 6 || name.substr(name.size() - 6) != ".GRAPH") continue;
        const int c = ::open(entry.path().c_str(), O_WRONLY);
        if (c < 0) continue;
        struct stat st{};
        if (::fstat(c, &st) == 0 && st.st_size > 0 && ::ftruncate(c, st.st_size / 2) == 0) ++caches_cut_;
        ::close(c);
      }
      ++rounds_;
    }
    // The list as it was, whole, for the checks after.
    const int fd = ::open(list_.c_str(), O_WRONLY | O_TRUNC);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, bytes_.data(), bytes_.size()), static_cast<ssize_t>(bytes_.size()));
      ::close(fd);
    }
  }

  std::string dir_, list_, bytes_;
  std::atomic<bool> stop_{false};
  std::atomic<long> rounds_{0}, caches_cut_{0};
  std::thread thread_;
};

}  // namespace

TEST(FilesChangedE2E, AListAndCacheRewrittenInPlaceDuringPassesKillNoVisit) {
  DoorDir dir;  // the sample data: vormel.cfg and the English word list
  dir.write("vormelin.ini", kRitaRobot);
  // A first pass on the files left alone makes the graph's cache, so the
  // rewrites below cut a real one from their first round.
  robot_moves_due(dir, kGames);
  const ToolRun first = vormsysop(dir, "robots");
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_EQ(occurrences(first.out, "cannot be used"), 0) << first.out;
  InPlaceRewriter rewriter(dir, "english.dic");
  for (int round = 1; round <= 4; ++round) {
    const std::string visit = "visit " + std::to_string(round);
    robot_moves_due(dir, kGames);
    {
      Caller c(dir, "CAROL KING", kDoorMoment);
      ASSERT_TRUE(c.to_main_menu()) << visit;
      ASSERT_TRUE(c.leave()) << visit;
      EXPECT_TRUE(c.door().line_echo()) << visit << ": line left without echo";
      EXPECT_TRUE(c.door().line_canonical()) << visit << ": line left in raw mode";
    }
    expect_games_whole(dir, kGames, visit);

    const std::string run = "vormsysop robots " + std::to_string(round);
    robot_moves_due(dir, kGames);
    const ToolRun robots = vormsysop(dir, "robots");
    EXPECT_EQ(robots.status, 0) << run << ": " << robots.out;
    expect_games_whole(dir, kGames, run);
  }
  rewriter.stop();
  // The loop really raced the passes: many rewrites, caches cut.
  EXPECT_GT(rewriter.rounds(), 8);
  EXPECT_GT(rewriter.caches_cut(), 0);

  // With the files left alone again, a pass plays from them as before.
  robot_moves_due(dir, kGames);
  const ToolRun last = vormsysop(dir, "robots");
  EXPECT_EQ(last.status, 0) << last.out;
  EXPECT_NE(last.out.find(std::to_string(kGames) + " played"), std::string::npos) << last.out;
}

// A league game played to its end across three boards, each a door
// directory with its own binkd listening on 127.0.0.1 on a port of its own
// and a session password per pair of boards. Each caller plays through the
// real door on the caller's own board; between the visits every board runs
// `vormsysop league`, calls every other board once with `binkd -p -P`, and
// runs `vormsysop league` again, as a BBS's event would, until nothing is in
// flight. (league_e2e_test.cpp plays the same game with the mailer stood
// in for.) Every binkd is stopped by its pid when the test ends; every call
// and wait is bounded in time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/caller.h"
#include "e2e/door_games.h"
#include "e2e/league_doors.h"
#include "platform/spool.h"
#include "store/record.h"

namespace {

constexpr const char* kBinkd = "/usr/sbin/binkd";

// Free ports on the loopback address, all bound at once so none is given twice.
std::vector<int> free_ports(int n) {
  std::vector<int> fds, ports;
  for (int i = 0; i < n; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
      ports.push_back(0);
    } else {
      ports.push_back(ntohs(a.sin_port));
    }
    fds.push_back(fd);
  }
  for (int fd : fds) ::close(fd);
  return ports;
}

bool answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

struct Board {
  Board(const char* t, const char* a, std::string caller) : tag(t), address(a) { prepare_door(dir, {caller}); }
  ~Board() { stop(); }
  void stop() {
    if (binkd <= 0) return;
    ::kill(binkd, SIGTERM);
    ::waitpid(binkd, nullptr, 0);
    binkd = -1;
  }
  const char* tag;
  const char* address;
  DoorDir dir{false};
  int port = 0;
  std::string peer_line;
  pid_t binkd = -1;
};

std::string password(const Board& a, const Board& b) {
  const std::string x = a.tag, y = b.tag;
  return "pw-" + (x < y ? x + "-" + y : y + "-" + x);
}

class LeagueOverBinkd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kBinkd, X_OK) != 0) {
      if (std::getenv("CI") != nullptr) FAIL() << "binkd is not installed (scripts/deps.sh test)";
      GTEST_SKIP() << "binkd is not installed (scripts/deps.sh test)";
    }
    const std::vector<int> ports = free_ports(3);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(ports[i], 0);
      boards_[i]->port = ports[i];
      boards_[i]->peer_line = make_board_key(boards_[i]->dir, boards_[i]->tag, boards_[i]->address);
      ASSERT_FALSE(boards_[i]->peer_line.empty());
    }
    for (Board* b : boards_) {
      for (const char* folder : {"in-unsecure", "tmp"}) spool::make_folders(b->dir.file(folder));
      std::vector<std::string> peer_lines;
      std::string cfg = "domain vormnet " + b->dir.file("outb") + " 99\naddress " + b->address +
                        "@vormnet\nsysname \"" + b->tag + "\"\nsysop \"Sysop\"\nlocation \"Test\"\n"
                        "nodeinfo 115200,TCP,BINKP\nlog " + b->dir.file("binkd.log") +
                        "\nloglevel 4\nconlog 0\ninbound " + b->dir.file("in") + "\ninbound-nonsecure " +
                        b->dir.file("in-unsecure") + "\ntemp-inbound " + b->dir.file("tmp") +
                        "\nlisten 127.0.0.1:" + std::to_string(b->port) + "\ntry 1\n";
      for (Board* o : boards_) {
        if (o == b) continue;
        peer_lines.push_back(o->peer_line);
        cfg += std::string("node ") + o->address + "@vormnet 127.0.0.1:" + std::to_string(o->port) + " " +
               password(*b, *o) + "\n";
      }
      join_league(b->dir, b->tag, b->address, peer_lines);
      b->dir.write("binkd.cfg", cfg);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string config = b->dir.file("binkd.cfg");
        ::execl(kBinkd, "binkd", "-s", config.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      b->binkd = pid;
    }
    for (Board* b : boards_) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!answers(b->port) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      ASSERT_TRUE(answers(b->port)) << b->tag << "'s binkd does not listen";
    }
  }

  // One `vormsysop league` on the board; its output.
  std::string league(const Board& b) {
    SCOPED_TRACE(b.tag);
    return run_league(b.dir, when_);
  }
  // The board's mailer calls the other once (30 s at most).
  void poll(const Board& b, const Board& other) {
    const ToolRun call = run_command(std::string("timeout 30 ") + kBinkd + " -p -P " + other.address + "@vormnet '" +
                                     b.dir.file("binkd.cfg") + "'");
    EXPECT_EQ(call.status, 0) << b.tag << " calling " << other.tag << ": " << call.out;
  }
  // Rounds of the BBS's event (league, calls, league) until one whose second
  // runs write nothing and leave no packet waiting: nothing is in flight.
  void rounds_until_quiet() {
    for (int round = 0; round < 5; ++round) {
      for (Board* b : boards_) log_ += league(*b);
      for (Board* b : boards_) {
        for (Board* o : boards_) {
          if (o != b) poll(*b, *o);
        }
      }
      bool quiet = true;
      for (Board* b : boards_) {
        const std::string out = league(*b);
        log_ += out;
        quiet = quiet && out.find(" 0 written\n") != std::string::npos &&
                spool::list_files(b->dir.file("LEAGUE/SPOOL"), ".VLP").empty();
      }
      if (quiet) return;
    }
    ADD_FAILURE() << "packets still in flight after 5 rounds:\n" << log_;
  }

  GameRecord home_game() {
    GameRecord g{};
    EXPECT_TRUE(decode_record(alfa_.dir.read("GAME001.DAT"), g));
    return g;
  }
  // Every other board's copy is the home's game, history and all, with only
  // that board's own players' racks and a bag of the home's total (its
  // letters those that board cannot see) until the game is completed; the
  // home holds all 98 tiles.
  void expect_copies_are_the_home_game() {
    const GameRecord home = home_game();
    EXPECT_EQ(tiles_in_game(home), kBagTiles);
    const std::string history = history_of(alfa_.dir, 1);
    for (Board* b : {&beta_, &gama_}) {
      GameRecord copy{};
      ASSERT_TRUE(decode_record(b->dir.read("LEAGUE/COPIES/ALFA/GAME001.DAT"), copy)) << b->tag;
      GameRecord want = home;
      if (home.status != 'c') {
        EXPECT_EQ(tiles_in_bag(copy), tiles_in_bag(home)) << b->tag;
        std::copy(std::begin(copy.bag), std::end(copy.bag), std::begin(want.bag));
      }
      for (PlayerSlot& s : want.slots) {
        const std::string name(text_of(s.name));
        const std::string own = std::string("@") + b->tag;
        const bool ours = name.size() > own.size() && name.compare(name.size() - own.size(), own.size(), own) == 0;
        if (!ours && slot_present(s) && home.status != 'c') set_text(s.rack, "0000000");
      }
      EXPECT_EQ(record_bytes(copy), record_bytes(want)) << b->tag << "'s copy differs from ALFA's game";
      EXPECT_EQ(b->dir.read("LEAGUE/COPIES/ALFA/GAME001.HIS"), history) << b->tag;
    }
  }

  Board alfa_{"ALFA", "99:1/1", "ALICE"};
  Board beta_{"BETA", "99:1/2", "BOB"};
  Board gama_{"GAMA", "99:1/3", "CAROL"};
  Board* boards_[3] = {&alfa_, &beta_, &gama_};
  std::string when_ = kDoorMoment;  // the clock of the visits and the runs
  std::string log_;
};

}  // namespace

TEST_F(LeagueOverBinkd, GameOfThreeBoardsIsPlayedToItsEndOverTheMailer) {
  GameRecord game = planned_game({"ALICE", "BOB@BETA", "CAROL@GAMA"});
  ASSERT_NO_FATAL_FAILURE(empty_bag_onto_board(game));
  store_home_game(alfa_.dir, game, "ALICE Created Game 1 On 3/2/2026\r\n");
  rounds_until_quiet();
  expect_copies_are_the_home_game();

  // BOB on BETA and CAROL on GAMA play in their board's copy (listed under
  // 999), ALICE at home; each move travels home, is judged and stored there,
  // and the game as it then stands comes back to every board.
  struct Turn {
    Board* board;
    const char* caller;
    int number;
    int slot;
    const char* played;
  };
  const Turn turns[] = {{&beta_, "BOB", 999, 2, "BOB@BETA Played BED On 3/2/2026"},
                        {&gama_, "CAROL", 999, 3, "CAROL@GAMA Played NOD On 3/2/2026"},
                        {&alfa_, "ALICE", 1, 1, "ALICE Played CAT On 3/2/2026"}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.caller);
    ASSERT_NO_FATAL_FAILURE(play_at_the_end(t.board->dir, t.caller, t.number, t.slot, when_));
    rounds_until_quiet();
    EXPECT_TRUE(play_on_board(home_game(), t.slot)) << log_;
    EXPECT_NE(history_of(alfa_.dir, 1).find(t.played), std::string::npos) << history_of(alfa_.dir, 1);
    expect_copies_are_the_home_game();
  }

  // The next day nobody can play; the last answer, ALICE's at home, ends
  // the game, and every board then holds the completed game byte for byte.
  when_ = "2026-03-03 12:00:00";
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.caller);
    const char* told = &t == &turns[2] ? "ALICE Total Score = " : "Other Players Need To Take There Turn ";
    ASSERT_NO_FATAL_FAILURE(pass_at_the_end(t.board->dir, t.caller, t.number, told, when_));
    rounds_until_quiet();
    expect_copies_are_the_home_game();
  }
  EXPECT_EQ(home_game().status, 'c');
  const std::string record = alfa_.dir.read("GAME001.DAT");
  const std::string history = alfa_.dir.read("GAME001.HIS");
  for (Board* b : {&beta_, &gama_}) {
    EXPECT_EQ(b->dir.read("LEAGUE/COPIES/ALFA/GAME001.DAT"), record) << b->tag;
    EXPECT_EQ(b->dir.read("LEAGUE/COPIES/ALFA/GAME001.HIS"), history) << b->tag;
  }
  EXPECT_FALSE(beta_.dir.exists("GAME999.DAT")) << "a copy is never one of the board's own games";
  for (Board* b : boards_) b->stop();
}

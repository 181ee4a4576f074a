/*
 * Plays several league boards within one process. Constructing a board gives it settings, folders
 * and a key, and make_peers then enters the boards in each other's peer lists. run_board performs
 * an exchange inside the board's directory, and carry moves the packets listed in one outbound to
 * the other board's inbound, ready for that board's next run.
 */
#include "support/league_boards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "league/address.h"
#include "platform/spool.h"
#include "store/league_files.h"
#include "store/record.h"

// A failed check marks the test failed and returns from here only: if the directory can't be
// entered, f is skipped and the caller carries on, so run_board would return a default report.
void in_board(const LeagueBoard& board, const std::function<void()>& f) {
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(board.dir.path().c_str()), 0);
  f();
  ASSERT_EQ(::chdir(old), 0);
}

LeagueBoard::LeagueBoard(const char* tag, const char* address) {
  set_text(league.name, "VORMNET");
  set_text(league.board, tag);
  set_text(league.address, address);
  set_text(league.outbound, outbound());
  set_text(league.inbound, inbound());
  set_text(league.key, dir.path() + "/" + tag + ".KEY");
  league.enabled = true;
  spool::make_folders(inbound());
  // If no key can be made, the test is marked failed, but construction still finishes with key as
  // it was initialised.
  std::string why;
  auto made = make_key_file(league.key, &why);
  EXPECT_TRUE(made.has_value()) << why;
  if (made) key = *made;
}

PeerSettings LeagueBoard::as_peer() const {
  PeerSettings p;
  set_text(p.tag, league.board);
  set_text(p.address, league.address);
  std::memcpy(p.public_key, key.public_key, sizeof p.public_key);
  return p;
}

void make_peers(const std::vector<LeagueBoard*>& boards) {
  for (LeagueBoard* b : boards) {
    // Counting from zero makes a second call replace the list instead of extending it. For boards
    // A, B and C, B's peers become A and C, in that order.
    b->league.peer_count = 0;
    for (LeagueBoard* other : boards) {
      if (other != b) b->league.peers[b->league.peer_count++] = other->as_peer();
    }
  }
}

LeagueRunReport run_board(LeagueBoard& board, std::uint16_t today, std::int64_t now,
                          std::function<ApplyResult(const PeerSettings&, const LeagueMessage&)> apply,
                          std::uint64_t clock) {
  if (!apply) {
    apply = [&board](const PeerSettings& from, const LeagueMessage& m) {
      board.applied.push_back(std::string(from.tag) + ":" + std::to_string(m.kind) + ":" + m.body);
      return ApplyResult{};
    };
  }
  // The log covers this run alone, while applied keeps what earlier runs added.
  board.log.clear();
  LeagueRunReport report;
  in_board(board, [&] {
    LeagueRunContext c{board.league, board.key, today, now, apply,
                       [&board](const std::string& line) { board.log.push_back(line); }};
    c.clock = clock;
    report = run_league_exchange(c);
  });
  return report;
}

// Both addresses must parse, as the results are used unchecked. A missing list reads as empty and
// gives no packets.
std::vector<std::string> listed_packets(const LeagueBoard& from, const LeagueBoard& to) {
  auto own = parse_ftn_address(from.league.address);
  auto peer = parse_ftn_address(to.league.address);
  std::vector<std::string> out;
  std::istringstream lines(read_whole(bso_base(from.league.outbound, own->zone, *peer) + ".flo"));
  for (std::string line; std::getline(lines, line);) {
    // Only lines marked '^' count, and the mark is stripped to leave the path.
    if (!line.empty() && line[0] == '^') out.push_back(line.substr(1));
  }
  return out;
}

int carry(const LeagueBoard& from, const LeagueBoard& to, std::vector<std::string>* carried) {
  auto own = parse_ftn_address(from.league.address);
  auto peer = parse_ftn_address(to.league.address);
  int n = 0;
  for (const std::string& path : listed_packets(from, to)) {
    const std::string bytes = read_whole(path);
    if (carried) carried->push_back(bytes);
    // Only the part after the last slash is kept, so "/x/outb/a.pkt" arrives as "a.pkt".
    drop_in_inbound(to, path.substr(path.rfind('/') + 1), bytes);
    spool::remove(path);
    ++n;
  }
  // The list goes too, or the next carry would find packets named that are already deleted.
  spool::remove(bso_base(from.league.outbound, own->zone, *peer) + ".flo");
  return n;
}

// A file already in the inbound under this name is replaced.
void drop_in_inbound(const LeagueBoard& board, const std::string& name, const std::string& bytes) {
  std::ofstream out(board.inbound() + "/" + name, std::ios::binary);
  out << bytes;
}

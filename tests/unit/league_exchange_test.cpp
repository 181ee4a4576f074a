#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/address.h"
#include "league/exchange.h"
#include "league/league_games.h"
#include "store/game_store.h"
#include "store/record.h"
#include "platform/files.h"
#include "platform/spool.h"
#include "store/league_files.h"
#include "support/league_boards.h"

namespace {

constexpr std::uint16_t kToday = 46019;
constexpr std::int64_t kNow = 1798200000;
constexpr std::int64_t kHour = 60 * 60;

void queue(LeagueBoard& board, const char* to, const std::string& body) {
  in_board(board, [&] {
    LeagueLock lock;
    ASSERT_TRUE(lock.held()) << lock.why();
    std::string why;
    ASSERT_TRUE(queue_message(to, 9, body, &why)) << why;
  });
}

PeerState state(const LeagueBoard& board, const char* peer) {
  std::optional<PeerState> s;
  in_board(board, [&] { s = read_peer_state(peer); });
  return s.value_or(PeerState{});
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class LeagueExchange : public ::testing::Test {
 protected:
  LeagueExchange() { make_peers({&alfa, &beta}); }
  LeagueRunReport run(LeagueBoard& b) { return run_board(b, kToday, kNow); }

  LeagueBoard alfa{"ALFA", "99:1/1"};
  LeagueBoard beta{"BETA", "99:1/2"};
};

}  // namespace

TEST_F(LeagueExchange, MessagesArriveInOrderAndTheAckEmptiesTheQueue) {
  queue(alfa, "BETA", "one");
  queue(alfa, "BETA", "two");
  EXPECT_EQ(run(alfa).written, 1);
  const std::vector<std::string> listed = listed_packets(alfa, beta);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], alfa.dir.path() + "/LEAGUE/SPOOL/ALFA-BETA-00000001.VLP");

  ASSERT_EQ(carry(alfa, beta), 1);
  const LeagueRunReport b = run(beta);
  EXPECT_EQ(b.taken, 1);
  EXPECT_EQ(b.written, 1) << "BETA owes ALFA the ack";
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one", "ALFA:9:two"}));
  EXPECT_TRUE(spool::list_files(beta.inbound(), ".VLP").empty()) << "a packet read is removed from the inbound";

  ASSERT_EQ(carry(beta, alfa), 1);
  run(alfa);
  EXPECT_EQ(state(alfa, "BETA").acked, 2u);
  in_board(alfa, [] { EXPECT_TRUE(queued_messages("BETA").empty()); });
  // Nothing left to say either way: no more packets.
  EXPECT_EQ(run(alfa).written, 0);
  EXPECT_EQ(run(beta).written, 0);
}

TEST_F(LeagueExchange, MessageKeptButNotNumberedIsNeverSent) {
  // A queueing stopped between keeping its file and taking its number
  // leaves a file past the last number; the next messages queued take those
  // numbers, so sending the leftovers would make the new ones duplicates.
  queue(alfa, "BETA", "one");
  in_board(alfa, [] {
    std::string why;
    ASSERT_TRUE(files::write_replace("LEAGUE/OUT/BETA/00000002.MSG", std::string(1, '\x09') + "stray", &why)) << why;
    ASSERT_TRUE(files::write_replace("LEAGUE/OUT/BETA/00000003.MSG", std::string(1, '\x09') + "stray", &why)) << why;
  });
  run(alfa);
  carry(alfa, beta);
  run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one"}));
  carry(beta, alfa);
  queue(alfa, "BETA", "two");
  queue(alfa, "BETA", "three");
  run(alfa);
  carry(alfa, beta);
  run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one", "ALFA:9:two", "ALFA:9:three"}));
}

// Messages queued in one go share a file; one acked in part stays until
// the peer has all of it. A queueing cut off before it took its numbers
// leaves its file behind: the next, smaller queueing takes those numbers,
// and the peer gets exactly the messages queued and counted.
TEST_F(LeagueExchange, MessagesQueuedTogetherArriveOnceEvenAfterAQueueingCutOff) {
  auto queue_all = [&](const std::vector<std::string>& bodies) {
    in_board(alfa, [&] {
      std::vector<QueuedMessage> messages;
      for (const std::string& b : bodies) messages.push_back(QueuedMessage{0, 9, b});
      std::string why;
      ASSERT_TRUE(queue_messages("BETA", messages, &why)) << why;
    });
  };
  queue_all({"one", "two", "three"});
  in_board(alfa, [] { EXPECT_EQ(spool::list_files("LEAGUE/OUT/BETA", ".MSG").size(), 1u); });
  // The next queueing, of more than a file holds, is cut off after keeping
  // its files, before its count.
  const std::string counted = alfa.dir.read("LEAGUE/PEERS/BETA.TXT");
  const std::string big(400 * 1024, 'x');
  queue_all({big, big, big, big});
  in_board(alfa, [] { EXPECT_EQ(spool::list_files("LEAGUE/OUT/BETA", ".MSG").size(), 3u); });
  alfa.dir.write("LEAGUE/PEERS/BETA.TXT", counted);
  queue_all({"four"});
  queue_all({"five", "six"});
  queue_all({"seven"});

  run(alfa);
  carry(alfa, beta);
  run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one", "ALFA:9:two", "ALFA:9:three", "ALFA:9:four",
                                                    "ALFA:9:five", "ALFA:9:six", "ALFA:9:seven"}));
  carry(beta, alfa);
  run(alfa);
  in_board(alfa, [] {
    EXPECT_TRUE(queued_messages("BETA").empty());
    EXPECT_TRUE(spool::list_files("LEAGUE/OUT/BETA", ".MSG").empty());
  });

  // An ack that covers part of a file keeps the file and the rest of it.
  queue_all({"eight", "nine", "ten"});
  in_board(alfa, [] {
    drop_acknowledged("BETA", 8);
    std::vector<std::string> left;
    for (const QueuedMessage& m : queued_messages("BETA")) left.push_back(std::to_string(m.number) + ":" + m.body);
    EXPECT_EQ(left, (std::vector<std::string>{"8:eight", "9:nine", "10:ten"}));
    drop_acknowledged("BETA", 10);
    EXPECT_TRUE(queued_messages("BETA").empty());
  });
}

TEST_F(LeagueExchange, DuplicatedPacketIsAppliedOnce) {
  queue(alfa, "BETA", "one");
  run(alfa);
  std::vector<std::string> carried;
  carry(alfa, beta, &carried);
  // The mailer delivered it twice: binkd keeps a second file of a name it
  // already holds in the inbound as NAME.1, NAME.2, ...
  drop_in_inbound(beta, "ALFA-BETA-00000001.VLP.1", carried[0]);
  drop_in_inbound(beta, "ALFA-BETA-00000001.VLP.12", carried[0]);
  // Not a packet's name, nor binkd's for a second copy: left alone.
  drop_in_inbound(beta, "ALFA-BETA-00000001.VLP.1x", carried[0]);
  const LeagueRunReport r = run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one"}));
  EXPECT_EQ(r.taken, 1);
  EXPECT_EQ(r.refused, 2);
  EXPECT_NE(joined(beta.log).find("ALFA-BETA-00000001.VLP.1: refused: packet 1 of ALFA is not newer"),
            std::string::npos)
      << joined(beta.log);
  EXPECT_EQ(spool::list_files(beta.inbound(), ""), (std::vector<std::string>{"ALFA-BETA-00000001.VLP.1x"}))
      << "every copy read is removed";
}

TEST_F(LeagueExchange, LostPacketIsSentAgainUntilAcknowledged) {
  queue(alfa, "BETA", "one");
  run(alfa);
  // Lost on the way: the mailer took it from the spool, BETA never got it.
  for (const std::string& path : listed_packets(alfa, beta)) spool::remove(path);
  EXPECT_EQ(run_board(alfa, kToday, kNow + kHour).written, 1) << "sent again an hour on";
  ASSERT_EQ(carry(alfa, beta), 2) << "the list holds the lost packet's line and the new one";
  run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one"}));

  // BETA's ack is lost as well: ALFA sends again, BETA passes the message
  // over and acknowledges once more.
  for (const std::string& path : listed_packets(beta, alfa)) spool::remove(path);
  EXPECT_EQ(run_board(alfa, kToday, kNow + 2 * kHour).written, 1);
  carry(alfa, beta);
  EXPECT_EQ(run(beta).written, 1);
  EXPECT_EQ(beta.applied.size(), 1u);
  carry(beta, alfa);
  run(alfa);
  EXPECT_EQ(state(alfa, "BETA").acked, 1u);
  EXPECT_EQ(run(alfa).written, 0);
}

TEST_F(LeagueExchange, DelayedPacketOvertakenByALaterOneChangesNothing) {
  queue(alfa, "BETA", "one");
  run(alfa);
  std::vector<std::string> first;
  carry(alfa, beta, &first);
  for (const std::string& name : spool::list_files(beta.inbound(), ".VLP")) spool::remove(beta.inbound() + "/" + name);
  queue(alfa, "BETA", "two");
  run(alfa);
  carry(alfa, beta);  // packet 2, carrying both messages, arrives first
  run(beta);
  drop_in_inbound(beta, "ALFA-BETA-00000001.VLP", first[0]);
  const LeagueRunReport late = run(beta);
  EXPECT_EQ(late.refused, 1);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one", "ALFA:9:two"}));
}

TEST_F(LeagueExchange, PacketsOfOneRunAreTakenInTheirSendersOrder) {
  queue(alfa, "BETA", "one");
  run(alfa);
  std::vector<std::string> first;
  carry(alfa, beta, &first);
  queue(alfa, "BETA", "two");
  spool::remove(beta.inbound() + "/ALFA-BETA-00000001.VLP");
  run(alfa);
  carry(alfa, beta);
  // Packet 1 arrives later under a name that sorts after packet 2's.
  drop_in_inbound(beta, "ZZZ.VLP", first[0]);
  const LeagueRunReport r = run(beta);
  EXPECT_EQ(r.taken, 2) << joined(beta.log);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one", "ALFA:9:two"}));
}

TEST_F(LeagueExchange, MessageThatFailsToApplyComesAgain) {
  queue(alfa, "BETA", "one");
  run(alfa);
  carry(alfa, beta);
  int tries = 0;
  run_board(beta, kToday, kNow, [&](const PeerSettings&, const LeagueMessage& m) {
    ++tries;
    return ApplyResult{ApplyOutcome::failed, "disk full for " + m.body};
  });
  EXPECT_EQ(state(beta, "ALFA").applied, 0u);
  EXPECT_NE(joined(beta.log).find("disk full for one"), std::string::npos);
  carry(beta, alfa);
  run_board(alfa, kToday, kNow + kHour);
  carry(alfa, beta);  // sent again an hour on: the ack did not cover it
  run(beta);
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one"}));
}

TEST_F(LeagueExchange, RefusedPacketStoresNothing) {
  LeagueBoard stranger("ZED", "99:1/9");
  make_peers({&stranger, &beta});  // the stranger knows BETA; BETA does not know it
  make_peers({&alfa, &beta});
  queue(stranger, "BETA", "forged");
  run(stranger);
  carry(stranger, beta);
  const LeagueRunReport r = run(beta);
  EXPECT_EQ(r.refused, 1);
  EXPECT_EQ(r.taken, 0);
  EXPECT_TRUE(beta.applied.empty());
  EXPECT_NE(joined(beta.log).find("unknown sender ZED"), std::string::npos) << joined(beta.log);
  EXPECT_EQ(state(beta, "ALFA").packets_taken, 0u);
  EXPECT_TRUE(spool::list_files(beta.inbound(), ".VLP").empty());
}

TEST_F(LeagueExchange, OnlyTheSecureInboundIsRead) {
  queue(alfa, "BETA", "one");
  run(alfa);
  const std::string unsecure = beta.dir.path() + "/unsecure";
  spool::make_folders(unsecure);
  for (const std::string& path : listed_packets(alfa, beta)) {
    std::string why;
    auto bytes = spool::read_file(path, kMaxPacketBytes, &why);
    ASSERT_TRUE(bytes) << why;
    std::string name = path.substr(path.rfind('/') + 1);
    ASSERT_TRUE(spool::create_private(unsecure + "/" + name, *bytes, &why)) << why;
  }
  run(beta);
  EXPECT_TRUE(beta.applied.empty());
  EXPECT_EQ(spool::list_files(unsecure, ".VLP").size(), 1u) << "left where it is";
}

TEST_F(LeagueExchange, NothingIsListedWhileTheMailerIsBusyWithThePeer) {
  queue(alfa, "BETA", "one");
  auto own = parse_ftn_address(alfa.league.address);
  auto peer = parse_ftn_address(beta.league.address);
  const std::string base = bso_base(alfa.league.outbound, own->zone, *peer);
  spool::make_folders(alfa.outbound());
  {
    spool::FlagFile busy(base + ".bsy");
    ASSERT_TRUE(busy.held());
    EXPECT_EQ(run(alfa).written, 0);
    EXPECT_TRUE(listed_packets(alfa, beta).empty());
    EXPECT_NE(joined(alfa.log).find("busy"), std::string::npos);
  }
  EXPECT_EQ(run(alfa).written, 1);
  EXPECT_FALSE(spool::exists(base + ".bsy")) << "the run's own flag is gone";
}

// While BETA's mailer cannot reach it, every run that has something new
// for BETA replaces the packet still waiting in the spool, so one packet
// waits, listed once, holding everything not yet acknowledged; a run with
// nothing new leaves it as it is.
TEST_F(LeagueExchange, PeerThatNeverAnswersHasOnePacketWaiting) {
  for (int run_number = 1; run_number <= 5; ++run_number) {
    queue(alfa, "BETA", "m" + std::to_string(run_number));
    EXPECT_EQ(run(alfa).written, 1) << "run " << run_number;
    if (run_number > 1) {
      const std::string superseded = "ALFA-BETA-0000000" + std::to_string(run_number - 1) +
                                     ".VLP: superseded by ALFA-BETA-0000000" + std::to_string(run_number) + ".VLP";
      EXPECT_NE(joined(alfa.log).find(superseded), std::string::npos) << joined(alfa.log);
    }
    EXPECT_EQ(run(alfa).written, 0) << "nothing new, run " << run_number;
  }
  const std::vector<std::string> listed = listed_packets(alfa, beta);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], alfa.dir.path() + "/LEAGUE/SPOOL/ALFA-BETA-00000005.VLP");
  in_board(alfa, [] { EXPECT_EQ(spooled_packets("ALFA", "BETA"), (std::vector<std::string>{"ALFA-BETA-00000005.VLP"})); });

  // BETA is reachable again: the one packet brings every message, once.
  ASSERT_EQ(carry(alfa, beta), 1);
  run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:m1", "ALFA:9:m2", "ALFA:9:m3", "ALFA:9:m4", "ALFA:9:m5"}));
  carry(beta, alfa);
  run(alfa);
  in_board(alfa, [] { EXPECT_TRUE(queued_messages("BETA").empty()); });
}

// A run cut off after writing packet 2 and before saving the peer's state
// as sent: the next run finds packet 2 listed and covering what it would
// send, and writes nothing; cut off before listing it, packet 2 is never
// listed and the next run writes packet 3 in its place. Either way BETA
// applies each message once.
TEST_F(LeagueExchange, RunCutOffAroundListingAPacketLosesNothingAndRepeatsNothing) {
  struct Case {
    const char* what;
    bool listed;
    int written;
  } cases[] = {{"cut off after listing", true, 0}, {"cut off before listing", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeagueBoard a("ALFA", "99:1/1"), b("BETA", "99:1/2");
    make_peers({&a, &b});
    queue(a, "BETA", "one");
    run_board(a, kToday, kNow);
    queue(a, "BETA", "two");
    run_board(a, kToday, kNow);
    in_board(a, [&] {
      PeerState s = read_peer_state("BETA").value();
      s.messages_sent = 1;
      s.ack_sent = 0;
      s.last_written = 0;
      ASSERT_TRUE(write_peer_state("BETA", s));
    });
    if (!c.listed) {
      auto own = parse_ftn_address(a.league.address);
      auto peer = parse_ftn_address(b.league.address);
      spool::remove(bso_base(a.league.outbound, own->zone, *peer) + ".flo");
    }
    EXPECT_EQ(run_board(a, kToday, kNow).written, c.written);
    EXPECT_EQ(listed_packets(a, b).size(), 1u);
    carry(a, b);
    run_board(b, kToday, kNow);
    EXPECT_EQ(b.applied, (std::vector<std::string>{"ALFA:9:one", "ALFA:9:two"}));
  }
}

// A packet the mailer has sent but BETA has not acknowledged (lost on the
// way, or BETA's exchange does not run) is sent again once an hour, not on
// every run.
TEST_F(LeagueExchange, SentButUnacknowledgedPacketIsSentAgainHourly) {
  queue(alfa, "BETA", "one");
  ASSERT_EQ(run_board(alfa, kToday, kNow).written, 1);
  struct Case {
    std::int64_t after;  // seconds since the first packet
    int written;
  };
  const Case cases[] = {{0, 0}, {60, 0}, {kHour - 1, 0}, {kHour, 1}, {kHour + 100, 0}, {2 * kHour - 1, 0}, {2 * kHour, 1}};
  for (const Case& c : cases) {
    carry(alfa, beta);  // the mailer sends whatever is listed; BETA never answers
    EXPECT_EQ(run_board(alfa, kToday, kNow + c.after).written, c.written) << c.after << " s on";
  }
  // A clock set back does not hold the message back for good.
  carry(alfa, beta);
  EXPECT_EQ(run_board(alfa, kToday, kNow - 86400).written, 1);
  run(beta);
  EXPECT_EQ(beta.applied, (std::vector<std::string>{"ALFA:9:one"}));
}

// An ack is worth a packet: BETA, whose mailer cannot reach ALFA, takes
// ALFA's new messages and replaces its waiting packet with one holding the
// newer ack; a line another program listed for ALFA is kept as it was.
TEST_F(LeagueExchange, NewAckReplacesTheWaitingPacketAndOtherListedFilesStay) {
  queue(alfa, "BETA", "one");
  run(alfa);
  carry(alfa, beta);
  ASSERT_EQ(run(beta).written, 1);
  auto own = parse_ftn_address(beta.league.address);
  auto peer = parse_ftn_address(alfa.league.address);
  const std::string flo = bso_base(beta.league.outbound, own->zone, *peer) + ".flo";
  const std::string other = "^/var/spool/ftn/out/00010001.MO0\r\n#/home/bbs/files/nodelist.z44\n";
  ASSERT_TRUE(spool::append(flo, other));
  queue(alfa, "BETA", "two");
  run(alfa);
  carry(alfa, beta);
  ASSERT_EQ(run(beta).written, 1) << "the ack for message 2";
  EXPECT_EQ(run(beta).written, 0);
  EXPECT_EQ(beta.dir.read(flo.substr(beta.dir.path().size() + 1)),
            other + "^" + beta.dir.path() + "/LEAGUE/SPOOL/BETA-ALFA-00000002.VLP\n");
  in_board(beta, [] { EXPECT_EQ(spooled_packets("BETA", "ALFA").size(), 1u); });
  EXPECT_EQ(listed_packets(beta, alfa).size(), 2u);  // the other program's file and BETA's packet
  carry(beta, alfa);
  run(alfa);
  EXPECT_EQ(state(alfa, "BETA").acked, 2u);
}

namespace {

// A league game of ALFA's with one player of its own and one of BETA's.
GameRecord league_game() {
  GameRecord g = new_game_record("ALICE", 'y', 2, 4, 1, kToday);
  set_text(g.slots[1].name, "BOB@BETA");
  g.status = 'i';
  set_text(g.slots[0].rack, "ABCDEFG");
  set_text(g.slots[1].rack, "HIJKLMN");
  return g;
}

void store_home_game(LeagueBoard& home, int number, const GameRecord& g, bool league = true) {
  in_board(home, [&] {
    const RecordBytes bytes = encode_record(g);
    home.dir.write(game_file_name(number), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    home.dir.write(history_file_name(number), "ALICE Created Game 1\r\n");
    ASSERT_TRUE(mark_league_game(number, league));
  });
}

// A league run as vormsysop league makes it: the door's own messages.
LeagueRunReport league_run(LeagueBoard& b) {
  b.log.clear();
  LeagueRunReport report;
  in_board(b, [&] {
    auto log = [&b](const std::string& line) { b.log.push_back(line); };
    LeagueRunContext c{b.league, b.key, kToday, kNow, 
      [](const PeerSettings& f, const LeagueMessage& m) { return apply_league_message(f, m); },
      log,
                       [&] { queue_home_games(b.league, log); }};
    report = run_league_exchange(c);
  });
  return report;
}

std::vector<LeagueCopy> copies_on(const LeagueBoard& b) {
  std::vector<LeagueCopy> out;
  in_board(b, [&] { out = league_copies(); });
  return out;
}

}  // namespace

TEST_F(LeagueExchange, HomeGamesReachPeersWithOnlyTheirOwnRacks) {
  store_home_game(alfa, 1, league_game());
  store_home_game(alfa, 2, new_game_record("CAROL", 'n', 2, 4, 1, kToday), false);  // a local game
  EXPECT_EQ(league_run(alfa).written, 1);
  carry(alfa, beta);
  league_run(beta);
  std::vector<LeagueCopy> copies = copies_on(beta);
  ASSERT_EQ(copies.size(), 1u) << joined(beta.log);
  EXPECT_EQ(copies[0].home, "ALFA");
  EXPECT_EQ(copies[0].number, 1);
  EXPECT_STREQ(copies[0].record.slots[0].rack, "0000000") << "ALFA's own player's rack stays at home";
  EXPECT_STREQ(copies[0].record.slots[1].rack, "HIJKLMN");
  in_board(beta, [] { EXPECT_EQ(league_copy_history("ALFA", 1).value_or(""), "ALICE Created Game 1\r\n"); });

  // Nothing changed: nothing more is sent.
  carry(beta, alfa);
  league_run(alfa);
  EXPECT_EQ(league_run(alfa).written, 0);

  // The game completes: every board now sees the final racks.
  GameRecord done = league_game();
  done.status = 'c';
  store_home_game(alfa, 1, done);
  league_run(alfa);
  carry(alfa, beta);
  league_run(beta);
  copies = copies_on(beta);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_STREQ(copies[0].record.slots[0].rack, "ABCDEFG");

  // Deleted at home: the census drops the copy.
  in_board(alfa, [&] { alfa.dir.remove(game_file_name(1)); });
  league_run(alfa);
  carry(alfa, beta);
  league_run(beta);
  EXPECT_TRUE(copies_on(beta).empty()) << joined(beta.log);
  in_board(alfa, [] { EXPECT_TRUE(league_game_numbers().empty()); });
}

TEST_F(LeagueExchange, CopyOfASilentHomeIsDroppedAfterThirtyDays) {
  store_home_game(alfa, 1, league_game());
  league_run(alfa);
  carry(alfa, beta);
  league_run(beta);
  ASSERT_EQ(copies_on(beta).size(), 1u);
  std::vector<std::string> lines;
  auto log = [&](const std::string& l) { lines.push_back(l); };
  const std::int64_t day = 24 * 60 * 60;
  in_board(beta, [&] {
    // The copy's file time is the real clock's; the run's clock is moved on.
    const std::int64_t written = spool::modified("LEAGUE/COPIES/ALFA/GAME001.DAT").value_or(0);
    EXPECT_EQ(drop_silent_copies(beta.league, std::max(written, kNow) + 30 * day - 60, log), 0);
    EXPECT_EQ(drop_silent_copies(beta.league, std::max(written, kNow) + 30 * day + 60, log), 1);
  });
  EXPECT_TRUE(copies_on(beta).empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("copy of game 1 of ALFA dropped: nothing heard from ALFA for more than 30 days"),
            std::string::npos)
      << lines[0];
}

TEST_F(LeagueExchange, GameStateQueuedByTheRunThatTakesAPacketKeepsItsNumber) {
  store_home_game(alfa, 1, league_game());
  league_run(alfa);
  carry(alfa, beta);
  league_run(beta);
  carry(beta, alfa);
  // Two moves at home, each seen by a run that also takes a packet of BETA's
  // (its ack): each new state must get a number of its own, be acknowledged
  // and then not be sent again.
  GameRecord g = league_game();
  for (char letter : {'A', 'B'}) {
    g.board[112] = letter;
    store_home_game(alfa, 1, g);
    league_run(alfa);
    carry(alfa, beta);
    league_run(beta);
    carry(beta, alfa);
  }
  league_run(alfa);
  EXPECT_EQ(state(alfa, "BETA").messages_queued, 4u) << joined(alfa.log);
  EXPECT_EQ(state(alfa, "BETA").acked, 4u);
  EXPECT_EQ(league_run(alfa).written, 0) << "everything acknowledged: " << joined(alfa.log);
  const std::vector<LeagueCopy> copies = copies_on(beta);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].record.board[112], 'B') << "BETA's copy holds the latest state";
}

// How far a peer's calendar is ahead is measured on the peer's side, from
// this board's own packet, and told back: the time a packet waits in a
// mailer can make the peer look further ahead, never behind.
TEST_F(LeagueExchange, EachBoardLearnsHowFarItsPeersCalendarIsAheadFromItsOwnPacket) {
  constexpr std::uint64_t kAlfa = 3981528000;        // 2026-03-03 12:00:00
  constexpr std::uint64_t kBeta = kAlfa - 86400 + 600;  // a day behind, ten minutes fast
  auto run_at = [&](LeagueBoard& b, std::uint64_t clock) { run_board(b, kToday, kNow, {}, clock); };
  queue(alfa, "BETA", "one");
  run_at(alfa, kAlfa);
  carry(alfa, beta);
  run_at(beta, kBeta);  // takes it and owes an ack
  EXPECT_EQ(state(beta, "ALFA").days_ahead, 0) << "ALFA has seen no clock of BETA's yet";
  EXPECT_EQ(state(beta, "ALFA").clock_ahead, -86400 + 600);
  carry(beta, alfa);
  run_at(alfa, kAlfa + 300);
  EXPECT_EQ(state(alfa, "BETA").days_ahead, -1);

  queue(alfa, "BETA", "two");
  run_at(alfa, kAlfa + 300);
  carry(alfa, beta);
  run_at(beta, kBeta + 400);
  EXPECT_EQ(state(beta, "ALFA").days_ahead, 1);

  // BETA's next packet waits 20 hours before ALFA takes it: ALFA looks two
  // days ahead to BETA, never the same day.
  run_at(beta, kBeta + 400);  // the ack of "two"
  ASSERT_EQ(carry(beta, alfa), 1);
  run_at(alfa, kAlfa + 20 * 3600);
  queue(alfa, "BETA", "three");
  run_at(alfa, kAlfa + 20 * 3600);
  carry(alfa, beta);
  run_at(beta, kBeta + 20 * 3600 + 60);
  EXPECT_EQ(state(beta, "ALFA").days_ahead, 2);

  // A run without a clock, or a packet without one, changes nothing known.
  queue(alfa, "BETA", "four");
  run_board(alfa, kToday, kNow);
  carry(alfa, beta);
  run_at(beta, kBeta + 21 * 3600);
  EXPECT_EQ(state(beta, "ALFA").days_ahead, 2);
}

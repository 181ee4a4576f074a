// One run of the league's exchange (`vormsysop league`): every packet in the
// mailer's secure inbound is checked and what it brings is applied, then a
// packet is written for every peer that is owed one and attached for the
// mailer. The packet rules are league/packet.h's.
//
// Concurrency: the run holds LeagueLock (store/league_files.h) from start to
// end, so two runs at once never hand out one packet number twice or apply
// one message twice; a second run waits for the first (10 s at most) and
// then gives up, leaving everything for the next run. The mailer is kept out
// of a peer's file list by its own busy flag (NNNNnnnn.bsy in the outbound):
// while binkd talks to that peer the flag is there, the run writes nothing
// for it and tries again next time. A packet is written to the spool under a
// hidden name and renamed, then listed in the peer's .flo with '^', so the
// mailer sends a whole file and deletes only its own copy in the spool.
// Packet files are named FROM-TO-NUMBER.VLP and a number is never used twice,
// so a mailer that drops a file it already has never drops a new packet.
// Only the inbound named in vormelin.ini is read: packets that arrive in a
// mailer's non-secure inbound are never looked at. Each packet file read is
// removed from the inbound, whatever became of it; why goes to the log. A
// second copy that the mailer kept under NAME.VLP.1 (binkd's way when the
// inbound already holds NAME.VLP) is read as well, and refused as a
// duplicate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "league/keys.h"
#include "league/packet.h"
#include "store/settings.h"

enum class ApplyOutcome { applied, refused, failed };
struct ApplyResult {
  ApplyOutcome outcome = ApplyOutcome::applied;
  std::string note;  // what was done or why not, for the log
  bool queued = false;  // it queued a message (a refusal) for a peer
};

struct LeagueRunContext {
  const LeagueSettings& league;
  const SigningKey& key;
  std::uint16_t today;
  std::int64_t now;  // calendar seconds
  // Applies one message from a peer. A refused message is passed over for
  // good (it is counted as applied, so the stream goes on); a failure stops
  // the packet there, and the message comes again in the peer's next packet.
  std::function<ApplyResult(const PeerSettings& from, const LeagueMessage& message)> apply;
  // One line per packet and per thing worth the sysop's eye.
  std::function<void(const std::string& line)> log;
  // Run under the lock after the inbound is applied and before packets are
  // written: queues what this board has to tell its peers (may be empty).
  std::function<void()> before_writing = {};
};

struct LeagueRunReport {
  int taken = 0;     // packets whose messages were applied
  int refused = 0;   // packets refused (forged, foreign, damaged, replayed, ...)
  int written = 0;   // packets written for peers
  int problems = 0;  // files that could not be read or written
};

LeagueRunReport run_league_exchange(const LeagueRunContext& context);

// Why a packet is refused, or empty when it is to be taken: its form, its
// league, recipient and sender, its signature, and its number against the
// last one taken from that peer.
struct PacketCheck {
  std::string refusal;
  const PeerSettings* peer = nullptr;
};
PacketCheck check_packet(const PacketRead& read, const LeagueSettings& league,
                         const std::function<std::uint32_t(const PeerSettings&)>& last_taken);

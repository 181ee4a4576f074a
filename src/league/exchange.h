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
//
// What waits for a peer: every packet carries all the peer's unacknowledged
// messages (256 at most) and the latest ack, so a newer packet tells the
// peer everything an older one does. While the mailer cannot reach the
// peer, at most one packet of ours waits for it: a run with nothing new
// (no new message, and an ack no further than the waiting packet's) writes
// nothing; a run with more writes the new packet, lists it, saves the
// peer's state, then takes each older packet still listed ('^' line in the
// .flo) that the new one covers out of the .flo (the list written whole,
// every other line as it was) and last out of the spool, all under the
// mailer's busy flag. A packet found in the spool but not listed (a mailer
// that keeps its own queue, or a crash) is left alone. Once the mailer has
// sent every packet and the peer has still not acknowledged, the messages
// go again in a new packet an hour after the last one written (at once if
// the clock was set back past it), not on every run. A crash at each step
// of writing leaves: after the number is taken, a number skipped; after
// the packet is written, a packet in the spool that is never listed, and
// the state not saying it was sent, so the next run writes its like again;
// after it is listed, the state not saying so, so the next run finds it
// waiting and covering what it would send, and writes nothing; after the
// state is saved, the older packets still listed beside it: the mailer
// sends both and the peer passes the older one's messages over as
// duplicates (or refuses it when it comes second); after the .flo is
// written, older packets left in the spool unlisted, never sent. None of
// these makes the peer apply a message twice or miss one.
// Crashes: what a peer's state (store/league_files.h) says is applied is
// saved once per batch of the peer's messages, not after each one. Before a
// run applies a batch it saves the state with a note on each message of it
// (a move's note: how the player's seat looked just before), and after the
// batch it saves the state again with the batch applied and the notes gone.
// A crash in between leaves the state as it was saved before the batch,
// notes and all. The packets read are gone from the inbound by then, but
// the peer has had no ack for the batch and sends its messages again; each
// is then held against its note: a move the game already holds (stored
// just before the crash) is taken as applied, and neither refused as a
// second move nor stored twice; one the game does not hold is applied. Two
// messages of one key (a move's key: its game and player) are never in one
// batch, so a note always shows the seat just before its own message. A
// message that cannot be told apart that way, or one that queued an answer
// for a peer (a refusal of a move), has the state saved right after it, as
// every message had before; a crash just before that save applies it again
// (a refusal then goes twice). Acks never run ahead of what is saved as
// applied: a packet's ack is taken from the state after its last save. A
// crash between a packet number taken and the packet written skips that
// number, never uses it twice.
//
// Only the inbound named in vormelin.ini is read: packets that arrive in a
// mailer's non-secure inbound are never looked at. Each packet file read is
// removed from the inbound, whatever became of it; why goes to the log. A
// second copy that the mailer kept under NAME.VLP.1 (binkd's way when the
// inbound already holds NAME.VLP) is read as well, and refused as a
// duplicate.
//
// Each packet taken also tells how far the sender's calendar is from this
// board's (PeerState::days_ahead): the day rules of the sender's games are
// its own day's, and this board's copies of them are judged by it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// What a run notes about a message before it applies it (see Crashes).
struct MessageNote {
  // Two messages with one key (not empty) are never in one batch.
  std::string key;
  // Kept with the peer's state until the message is saved as applied, and
  // handed back to `applied_already` after a crash; empty when applying the
  // message a second time does no harm (a game's state or a list of games,
  // which later messages supersede in their order). At most 64 of A-Z, a-z,
  // 0-9, '.' and '-'.
  std::string facts;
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
  // Optional, both or neither. `note` is asked about each message before it
  // is applied; nothing when applying it twice would do harm and cannot be
  // told (a refusal for this board's caller, kept for the next visit): the
  // state is then saved right after it. Without `note` every message is
  // such a one. `applied_already` is asked about a message an earlier run
  // noted but did not save as applied, with the facts it noted: true when
  // the message was stored then.
  std::function<std::optional<MessageNote>(const PeerSettings& from, const LeagueMessage& message)> note = {};
  std::function<bool(const PeerSettings& from, const LeagueMessage& message, std::string_view facts)>
      applied_already = {};
  // This board's local date and time in the packets' clock form
  // (packet_clock); 0 leaves it out of the packets written and learns
  // nothing of the peers' calendars from the packets taken.
  std::uint64_t clock = 0;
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

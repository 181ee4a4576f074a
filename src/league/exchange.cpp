#include "league/exchange.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "league/address.h"
#include "platform/files.h"
#include "platform/spool.h"
#include "store/league_files.h"
#include "store/record.h"
#include "store/text.h"

namespace {

// Inbound files looked at in one run; the rest wait for the next.
constexpr std::size_t kMaxPacketsPerRun = 1000;
// A packet the mailer has sent and the peer has not acknowledged is sent
// again once the last packet to that peer is this old.
constexpr std::int64_t kResendAfterSeconds = 60 * 60;
// The most of a mailer's file list read.
constexpr std::size_t kMaxFloBytes = 1 << 20;

const PeerSettings* peer_by_tag(const LeagueSettings& league, std::string_view tag) {
  for (int i = 0; i < league.peer_count; ++i) {
    if (tag == league.peers[i].tag) return &league.peers[i];
  }
  return nullptr;
}

// A packet file in the inbound: NAME.VLP, or NAME.VLP.N (N digits), the name
// binkd gives a second file of a name it already holds there. Such a second
// copy is read like any packet, so it is refused as a duplicate with a line
// in the log and removed, rather than left in the inbound for good.
bool is_packet_file(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  if (end < name.size()) {
    if (end == 0 || name[end - 1] != '.') return false;
    name = name.substr(0, end - 1);
  }
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return ext[0] == '.' && upper(ext[1]) == 'V' && upper(ext[2]) == 'L' && upper(ext[3]) == 'P';
}

// The most messages in one batch: every one noted may need a note in the
// peer's state, which also keeps the notes a cut-off run left.
constexpr std::size_t kMaxBatch = kMaxPeerNotes / 2;

struct Inbound {
  std::string name;
  std::string bytes;
  PacketRead read;
  PacketCheck check;
};

class Run {
 public:
  explicit Run(const LeagueRunContext& c) : c_(c) {}
  LeagueRunReport go();

 private:
  // A peer as this run has it: its state (read once; nothing when damaged),
  // the messages of its packets in the order the run meets them, and the
  // batch being applied.
  struct Peer {
    const PeerSettings* settings = nullptr;
    std::optional<PeerState> state;
    std::uint32_t first = 0;                    // the number of stream[0]
    std::vector<const LeagueMessage*> stream;   // numbers first, first + 1, ...
    std::uint32_t batch_end = 0;                // messages up to this are in the saved notes
    std::vector<std::uint32_t> once;            // to be saved right after they are applied
    std::vector<std::uint32_t> stored_before;   // found stored by a cut-off run
    bool dirty = false;                         // changed since it was last saved
    std::uint32_t dropped_to = 0;               // queued messages forgotten up to this
  };

  void log(const std::string& line) {
    if (c_.log) c_.log(line);
  }
  Peer& peer_of(const PeerSettings& settings);
  PeerState* state_of(const PeerSettings& settings) {
    Peer& p = peer_of(settings);
    return p.state ? &*p.state : nullptr;
  }
  // Messages are queued for a peer while the run holds its state (a move's
  // refusal, this board's games): the count of queued messages on disk is
  // taken over before the run uses or writes the state, so no number is
  // handed out twice.
  void take_queue_count(const PeerSettings& peer, PeerState& state) {
    if (auto disk = read_peer_state(peer.tag)) state.messages_queued = std::max(state.messages_queued, disk->messages_queued);
  }
  bool save(Peer& peer, std::string* why);
  bool start_batch(Peer& peer, std::uint32_t number, std::string* why);
  void check(Inbound& in);
  void take(Inbound& in);
  void write_for(const PeerSettings& peer);
  void retire(const PeerSettings& peer, const std::string& flo, const Packet& keeper,
              const std::vector<std::string>& waiting);

  const LeagueRunContext& c_;
  LeagueRunReport report_;
  std::deque<Peer> peers_;  // a deque: a Peer& stays good while more are added
};

Run::Peer& Run::peer_of(const PeerSettings& settings) {
  for (Peer& p : peers_) {
    if (p.settings == &settings) return p;
  }
  std::string why;
  Peer p;
  p.settings = &settings;
  p.state = read_peer_state(settings.tag, &why);
  if (!p.state) {
    ++report_.problems;
    log("problem: " + why + "; nothing is exchanged with " + settings.tag + " until it is mended");
  } else {
    p.dropped_to = p.state->acked;
  }
  peers_.push_back(std::move(p));
  return peers_.back();
}

// Writes the peer's state as the run has it, notes of messages now applied
// left out, then forgets the queued messages the peer has acknowledged.
bool Run::save(Peer& peer, std::string* why) {
  PeerState& s = *peer.state;
  take_queue_count(*peer.settings, s);
  std::erase_if(s.notes, [&](const PeerState::Note& n) { return n.number <= s.applied; });
  if (!write_peer_state(peer.settings->tag, s, why)) return false;
  peer.dirty = false;
  if (s.acked > peer.dropped_to) {
    drop_acknowledged(peer.settings->tag, s.acked);
    peer.dropped_to = s.acked;
  }
  return true;
}

// Saves what is applied so far with a note on each message of the next
// batch, from `number` on: up to a message of a key already in the batch,
// or through one that is to be saved right after it. A message a cut-off
// run noted keeps its note, and is asked whether it was stored then.
bool Run::start_batch(Peer& peer, std::uint32_t number, std::string* why) {
  PeerState& s = *peer.state;
  std::vector<std::string> keys;
  std::uint32_t end = number - 1;
  for (std::size_t i = number - peer.first; i < peer.stream.size() && end + 1 - number < kMaxBatch; ++i) {
    const std::uint32_t n = peer.first + static_cast<std::uint32_t>(i);
    const LeagueMessage& m = *peer.stream[i];
    std::optional<MessageNote> note;
    if (c_.note) note = c_.note(*peer.settings, m);
    if (note && !note->key.empty()) {
      if (std::find(keys.begin(), keys.end(), note->key) != keys.end()) break;
      keys.push_back(note->key);
    }
    end = n;
    if (!note) {
      peer.once.push_back(n);
      break;
    }
    if (note->facts.empty()) continue;
    auto kept = std::find_if(s.notes.begin(), s.notes.end(), [&](const PeerState::Note& k) { return k.number == n; });
    if (kept != s.notes.end()) {
      if (c_.applied_already && c_.applied_already(*peer.settings, m, kept->facts)) {
        peer.stored_before.push_back(n);
        continue;
      }
      kept->facts = note->facts;
    } else {
      s.notes.push_back(PeerState::Note{n, note->facts});
    }
  }
  if (end < number) {
    // Not among the messages the checks lined up (it cannot be): it is
    // saved right after it is applied, as a message without a note.
    peer.once.push_back(number);
    end = number;
  }
  std::sort(s.notes.begin(), s.notes.end(),
            [](const PeerState::Note& a, const PeerState::Note& b) { return a.number < b.number; });
  peer.batch_end = end;
  return save(peer, why);
}

// Checks the packet; a packet taken moves the peer's last packet number on
// at once, so the sender's next packet in this run is checked against it.
void Run::check(Inbound& in) {
  Peer* peer = nullptr;
  bool asked = false;
  in.check = check_packet(in.read, c_.league, [&](const PeerSettings& p) -> std::uint32_t {
    asked = true;
    peer = &peer_of(p);
    return peer->state ? peer->state->packets_taken : UINT32_MAX;
  });
  if (asked && !peer->state) in.check.refusal = "what this board knows of the sender is damaged";
  if (!in.check.refusal.empty()) return;
  const Packet& p = in.read.packet;
  PeerState& s = *peer->state;
  s.packets_taken = p.number;
  // The messages the run will meet in order, as take() meets them.
  if (peer->stream.empty()) peer->first = s.applied + 1;
  std::uint32_t next = peer->first + static_cast<std::uint32_t>(peer->stream.size());
  for (std::size_t i = 0; i < p.messages.size(); ++i) {
    const std::uint32_t number = p.first + static_cast<std::uint32_t>(i);
    if (number < next) continue;
    if (number != next) break;
    peer->stream.push_back(&p.messages[i]);
    ++next;
  }
}

void Run::take(Inbound& in) {
  const std::string name = safe_text(in.name);
  if (!in.check.refusal.empty()) {
    ++report_.refused;
    log(name + ": refused: " + in.check.refusal);
    return;
  }
  const PeerSettings& settings = *in.check.peer;
  Peer& peer = peer_of(settings);
  PeerState* state = &*peer.state;
  const Packet& p = in.read.packet;
  int applied = 0, passed = 0, waiting = 0, refused = 0;
  bool failed = false;
  std::string why;
  auto problem = [&](const std::string& what) {
    ++report_.problems;
    failed = true;
    log(name + ": problem: " + what + "; the message waits for the next packet");
  };
  for (std::size_t i = 0; i < p.messages.size() && !failed; ++i) {
    const std::uint32_t number = p.first + static_cast<std::uint32_t>(i);
    if (number <= state->applied) {
      ++passed;
      continue;
    }
    if (number != state->applied + 1) {
      // A gap: messages before this one were in a packet not yet taken.
      waiting = static_cast<int>(p.messages.size() - i);
      break;
    }
    if (number > peer.batch_end && !start_batch(peer, number, &why)) {
      problem(why);
      break;
    }
    ApplyResult r;
    if (std::find(peer.stored_before.begin(), peer.stored_before.end(), number) != peer.stored_before.end()) {
      r.note = "message " + std::to_string(number) + " was stored by a run cut off before it saved so; taken once";
    } else {
      r = c_.apply(settings, p.messages[i]);
    }
    switch (r.outcome) {
      case ApplyOutcome::applied:
        ++applied;
        state->applied = number;
        if (!r.note.empty()) log(name + ": " + r.note);
        break;
      case ApplyOutcome::refused:
        ++refused;
        state->applied = number;
        log(name + ": message " + std::to_string(number) + " refused: " + r.note);
        break;
      case ApplyOutcome::failed:
        problem(r.note);
        break;
    }
    if (failed) break;
    peer.dirty = true;
    const bool once = std::find(peer.once.begin(), peer.once.end(), number) != peer.once.end();
    if ((r.queued || once) && !save(peer, &why)) {
      ++report_.problems;
      log("problem: " + why);
    }
  }
  // Messages met again mean the peer has not seen our ack (its packet with
  // the ack, or ours, was lost): the ack is sent again.
  if (passed > 0) state->ack_sent = 0;
  state->last_heard = c_.now;
  state->last_heard_day = p.day;
  // What this board sees of the peer's clock goes back to the peer; what
  // the peer saw of ours says how far its calendar is ahead of ours.
  if (p.clock != 0 && c_.clock != 0) {
    state->clock_ahead = static_cast<std::int64_t>(c_.clock) - static_cast<std::int64_t>(p.clock);
  }
  if (p.seen) state->days_ahead = static_cast<std::int16_t>(std::clamp(whole_days(p.ahead), -INT16_MAX, INT16_MAX));
  if (p.ack > state->acked && p.ack <= state->messages_queued) state->acked = p.ack;
  peer.dirty = true;
  ++report_.taken;
  std::string line = name + ": from " + settings.tag + ", packet " + std::to_string(p.number) + ": " +
                     std::to_string(applied) + " applied";
  if (refused) line += ", " + std::to_string(refused) + " refused";
  if (passed) line += ", " + std::to_string(passed) + " duplicate";
  if (waiting) line += ", " + std::to_string(waiting) + " waiting for an earlier packet";
  line += ", ack " + std::to_string(p.ack);
  log(line);
}

// The number of the last message a packet carries; 0 when it has none.
std::uint32_t last_message(const Packet& p) {
  return p.messages.empty() ? 0 : p.first + static_cast<std::uint32_t>(p.messages.size()) - 1;
}

// Whether `keeper` tells the peer everything `other` does, when the peer
// has acknowledged our messages up to `acked`: every message of `other`
// past `acked`, and an ack at least as far.
bool covers(const Packet& keeper, const Packet& other, std::uint32_t acked) {
  if (other.ack > keeper.ack) return false;
  const std::uint32_t from = std::max(other.first, acked + 1);
  if (other.messages.empty() || from > last_message(other)) return true;
  return !keeper.messages.empty() && keeper.first <= from && last_message(other) <= last_message(keeper);
}

// The paths of the peer's packets in the spool that its .flo still lists
// to be sent ("^PATH"; binkd marks a line it has sent with '~'), oldest
// first. Nothing from a list that cannot be read.
std::vector<std::string> listed_waiting(const std::string& flo, const std::vector<std::string>& spooled) {
  std::vector<std::string> out;
  if (spooled.empty()) return out;
  const std::optional<std::string> text = spool::read_file(flo, kMaxFloBytes);
  if (!text) return out;
  const std::string folder = spool::absolute(league_spool_folder()) + "/";
  for (const std::string& name : spooled) {
    const std::string line = "^" + folder + name;
    for (std::size_t at = text->find(line); at != std::string::npos; at = text->find(line, at + 1)) {
      const std::size_t after = at + line.size();
      if ((at == 0 || (*text)[at - 1] == '\n') &&
          (after == text->size() || (*text)[after] == '\n' || (*text)[after] == '\r')) {
        out.push_back(folder + name);
        break;
      }
    }
  }
  return out;
}

// One of this board's packets waiting in the spool; nothing when it cannot
// be read or is not what its name says.
std::optional<Packet> waiting_packet(const std::string& path, const LeagueRunContext& c, const PeerSettings& peer) {
  const std::optional<std::string> bytes = spool::read_file(path, kMaxPacketBytes);
  if (!bytes) return std::nullopt;
  PacketRead read = read_packet(*bytes);
  if (!read.ok || read.packet.from != c.league.board || read.packet.to != peer.tag ||
      path.substr(path.rfind('/') + 1) != packet_file_name(read.packet.from, read.packet.to, read.packet.number)) {
    return std::nullopt;
  }
  return std::move(read.packet);
}

// Takes the waiting packets that `keeper` covers out of the .flo (written
// whole, every other line kept as it was) and then out of the spool. Call
// holding the mailer's busy flag for the peer, so the mailer is not sending
// one of them meanwhile.
void Run::retire(const PeerSettings& peer, const std::string& flo, const Packet& keeper,
                 const std::vector<std::string>& waiting) {
  const std::uint32_t acked = state_of(peer)->acked;
  std::vector<std::string> gone;
  for (const std::string& path : waiting) {
    if (path.substr(path.rfind('/') + 1) == packet_file_name(keeper.from, keeper.to, keeper.number)) continue;
    const std::optional<Packet> p = waiting_packet(path, c_, peer);
    if (p && p->number < keeper.number && covers(keeper, *p, acked)) gone.push_back(path);
  }
  if (gone.empty()) return;
  std::string why;
  const std::optional<std::string> text = spool::read_file(flo, kMaxFloBytes, &why);
  if (!text) {
    ++report_.problems;
    log("problem: " + why);
    return;
  }
  std::string kept;
  for (std::size_t at = 0; at < text->size();) {
    std::size_t end = text->find('\n', at);
    end = end == std::string::npos ? text->size() : end + 1;
    std::string_view line = std::string_view(*text).substr(at, end - at);
    at = end;
    std::string_view bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.remove_suffix(1);
    const bool superseded = !bare.empty() && bare[0] == '^' &&
                            std::find(gone.begin(), gone.end(), bare.substr(1)) != gone.end();
    if (!superseded) kept += line;
  }
  if (!files::write_replace(flo, kept, &why)) {
    ++report_.problems;
    log("problem: " + why);
    return;
  }
  const std::string keeper_name = packet_file_name(keeper.from, keeper.to, keeper.number);
  for (const std::string& path : gone) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!spool::remove(path, &why) && !why.empty()) {
      ++report_.problems;
      log("problem: " + why);
      continue;
    }
    log(name + ": superseded by " + keeper_name + " before the mailer sent it; removed");
  }
}

void Run::write_for(const PeerSettings& peer) {
  PeerState* state = state_of(peer);
  if (state == nullptr) return;
  take_queue_count(peer, *state);
  const std::vector<QueuedMessage> queued = queued_messages(peer.tag);
  std::vector<const QueuedMessage*> unacked;
  for (const QueuedMessage& m : queued) {
    // A file numbered past the last number taken was kept by a queueing
    // that stopped before taking its number: it is not a message yet, and
    // its number goes to the next one queued.
    if (m.number > state->acked && m.number <= state->messages_queued) unacked.push_back(&m);
  }
  auto own = parse_ftn_address(c_.league.address);
  auto to = parse_ftn_address(peer.address);
  if (!own || !to) return;  // settings checked both
  const std::string base = bso_base(c_.league.outbound, own->zone, *to);
  const std::string flo = base + ".flo";
  const bool news = state->messages_queued > state->messages_sent;
  const bool owe_ack = state->applied > state->ack_sent;
  // Sent (the mailer has taken every packet off the list) and still not
  // acknowledged: sent again once the last packet is an hour old, or when
  // the clock was set back past it.
  const bool resend = !unacked.empty() && (c_.now - state->last_written >= kResendAfterSeconds ||
                                           c_.now < state->last_written) &&
                      listed_waiting(flo, spooled_packets(c_.league.board, peer.tag)).empty();
  if (!news && !owe_ack && !resend) return;

  const std::string folder = base.substr(0, base.rfind('/'));
  std::string why;
  if (!spool::make_folders(folder, &why) || !spool::make_folders(league_spool_folder(), &why)) {
    ++report_.problems;
    log("problem: " + why);
    return;
  }
  spool::FlagFile busy(base + ".bsy");
  if (!busy.held()) {
    log(std::string("to ") + peer.tag + ": the mailer is busy with it (" + busy.why() + "); the packet waits");
    return;
  }

  Packet p;
  p.league = c_.league.name;
  p.from = c_.league.board;
  p.from_address = c_.league.address;
  p.to = peer.tag;
  p.day = c_.today;
  p.clock = c_.clock;
  if (state->clock_ahead && *state->clock_ahead > -static_cast<std::int64_t>(kClockEnd) &&
      *state->clock_ahead < static_cast<std::int64_t>(kClockEnd)) {
    p.seen = true;
    p.ahead = *state->clock_ahead;
  }
  p.ack = state->applied;
  // The unacknowledged messages from the first, as many as a packet holds.
  std::size_t bytes = 0;
  for (const QueuedMessage* m : unacked) {
    if (p.messages.size() == kMaxMessages || bytes + m->body.size() + 5 > kMaxPacketBytes - 4096) break;
    if (!p.messages.empty() && m->number != p.first + p.messages.size()) break;  // a gap: a message file lost
    if (p.messages.empty()) p.first = m->number;
    p.messages.push_back(LeagueMessage{m->kind, m->body});
    bytes += m->body.size() + 5;
  }

  // A packet still listed for the mailer that already tells the peer all
  // this one would (the messages were in it, or the news is past what one
  // packet holds) is left to go as it is, and nothing is written.
  const std::vector<std::string> waiting = listed_waiting(flo, spooled_packets(c_.league.board, peer.tag));
  if (!waiting.empty()) {
    if (const std::optional<Packet> last = waiting_packet(waiting.back(), c_, peer);
        last && covers(*last, p, state->acked)) {
      retire(peer, flo, *last, waiting);
      return;
    }
  }

  p.number = state->packets_sent + 1;
  const std::string file = packet_file_name(p.from, p.to, p.number);
  const std::string path = spool::absolute(league_spool_folder() + "/" + file);

  // The number is taken before the file is written: a crash in between
  // skips a number, never uses one twice.
  PeerState next = *state;
  next.packets_sent = p.number;
  if (!write_peer_state(peer.tag, next, &why)) {
    ++report_.problems;
    log("problem: " + why);
    return;
  }
  *state = next;
  const std::string bytes_out = write_packet(p, c_.key);
  if (!files::write_replace(path, bytes_out, &why) || !spool::append(flo, "^" + path + "\n", &why)) {
    spool::remove(path);
    ++report_.problems;
    log("problem: " + why);
    return;
  }
  if (!p.messages.empty()) state->messages_sent = std::max(state->messages_sent, last_message(p));
  state->ack_sent = p.ack;
  state->last_written = c_.now;
  if (!write_peer_state(peer.tag, *state, &why)) {
    ++report_.problems;
    log("problem: " + why);
  }
  ++report_.written;
  log(file + ": to " + peer.tag + ", " + std::to_string(p.messages.size()) + " messages" +
      (p.messages.empty() ? std::string() : " from " + std::to_string(p.first)) + ", ack " + std::to_string(p.ack));
  retire(peer, flo, p, waiting);
}

LeagueRunReport Run::go() {
  LeagueLock lock;
  if (!lock.held()) {
    ++report_.problems;
    log("problem: " + lock.why() + "; nothing exchanged");
    return report_;
  }
  std::vector<Inbound> inbound;
  for (const std::string& name : spool::list_files(c_.league.inbound, "")) {
    if (!is_packet_file(name)) continue;
    if (inbound.size() == kMaxPacketsPerRun) break;
    Inbound in;
    in.name = name;
    const std::string path = std::string(c_.league.inbound) + "/" + name;
    std::string why;
    auto bytes = spool::read_file(path, kMaxPacketBytes, &why);
    if (!spool::remove(path, &why) && !why.empty()) {
      // A packet that cannot be removed would be read again every run.
      ++report_.problems;
      log("problem: " + why + "; the packet is left alone");
      continue;
    }
    if (!bytes) {
      ++report_.refused;
      log(safe_text(name) + ": refused: " + (why.empty() ? std::string("gone before it could be read") : why));
      continue;
    }
    in.bytes = std::move(*bytes);
    inbound.push_back(std::move(in));
  }
  for (Inbound& in : inbound) in.read = read_packet(in.bytes);
  // Each sender's packets in their own order, so a packet that overtook an
  // earlier one on the way does not make the earlier one look replayed.
  std::stable_sort(inbound.begin(), inbound.end(), [](const Inbound& a, const Inbound& b) {
    if (a.read.ok != b.read.ok) return a.read.ok;
    if (!a.read.ok) return false;
    if (a.read.packet.from != b.read.packet.from) return a.read.packet.from < b.read.packet.from;
    return a.read.packet.number < b.read.packet.number;
  });
  for (Inbound& in : inbound) check(in);
  for (Inbound& in : inbound) take(in);
  for (Peer& peer : peers_) {
    std::string why;
    if (peer.state && peer.dirty && !save(peer, &why)) {
      ++report_.problems;
      log("problem: " + why);
    }
  }
  if (c_.before_writing) c_.before_writing();
  for (int i = 0; i < c_.league.peer_count; ++i) write_for(c_.league.peers[i]);
  return report_;
}

}  // namespace

PacketCheck check_packet(const PacketRead& read, const LeagueSettings& league,
                         const std::function<std::uint32_t(const PeerSettings&)>& last_taken) {
  PacketCheck c;
  if (!read.ok) {
    c.refusal = "damaged: " + read.why;
    return c;
  }
  const Packet& p = read.packet;
  if (p.league != league.name) {
    c.refusal = "from another league (" + safe_text(p.league) + ")";
    return c;
  }
  if (p.to != league.board) {
    c.refusal = "addressed to " + safe_text(p.to) + ", not to this board";
    return c;
  }
  const PeerSettings* peer = peer_by_tag(league, p.from);
  if (peer == nullptr) {
    c.refusal = "unknown sender " + safe_text(p.from) + " (not in [peers])";
    return c;
  }
  if (!signature_fits(peer->public_key, read.signed_bytes, read.signature)) {
    // Signed by another peer's key: a board claiming a tag not its own.
    for (int i = 0; i < league.peer_count; ++i) {
      if (&league.peers[i] != peer && signature_fits(league.peers[i].public_key, read.signed_bytes, read.signature)) {
        c.refusal = "claims to be " + std::string(peer->tag) + " but is signed by " + league.peers[i].tag;
        return c;
      }
    }
    c.refusal = "its signature is not " + std::string(peer->tag) + "'s (changed on the way, or signed by a key not in [peers])";
    return c;
  }
  if (p.from_address != peer->address) {
    c.refusal = "from " + safe_text(p.from_address) + ", but " + peer->tag + " is " + peer->address;
    return c;
  }
  const std::uint32_t last = last_taken(*peer);
  if (p.number <= last) {
    c.refusal = "packet " + std::to_string(p.number) + " of " + peer->tag + " is not newer than packet " +
                std::to_string(last) + " already taken (a duplicate, delayed or replayed)";
    return c;
  }
  c.peer = peer;
  return c;
}

LeagueRunReport run_league_exchange(const LeagueRunContext& context) { return Run(context).go(); }

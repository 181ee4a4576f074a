// A league packet as any file a mailer may leave in the secure inbound.
// The reader must hold every length and count to its bound; a packet it
// takes is then signed again with the peer's key (the fuzzer cannot forge
// Ed25519, but what follows the signature check must hold for any bytes a
// peer signs) and carried through a whole exchange run: the game messages in
// it may only ever become copies under LEAGUE/COPIES/BETA, and every line
// logged must be safe to show (the log's own rule: code page 437 letters
// stay, control bytes, DEL and 0xFF never). What the packet says of the
// clocks must leave a state of the sender that reads back, within bounds.
#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "league/exchange.h"
#include "league/league_games.h"
#include "league/packet.h"
#include "platform/spool.h"
#include "store/league_files.h"
#include "store/record.h"
#include "store/text.h"

namespace {

SigningKey key_from(unsigned char fill) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  std::memset(seed, fill, sizeof seed);
  SigningKey k;
  crypto_sign_seed_keypair(k.public_key, k.secret, seed);
  return k;
}

void check_text(std::string_view text, std::size_t max, const char* what) {
  fuzz::check(!text.empty() && text.size() <= max, what);
  for (char c : text) fuzz::check(c > ' ' && c <= '~', what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (sodium_init() < 0) return 0;
  static const SigningKey alfa = key_from(1), beta = key_from(2);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PacketRead read = read_packet(bytes);
  if (!read.ok) {
    fuzz::check(!read.why.empty() && read.packet.messages.empty(), "a refused packet without a reason");
    return 0;
  }
  const Packet& p = read.packet;
  check_text(p.league, 16, "league name out of bounds");
  check_text(p.from, 4, "sender out of bounds");
  check_text(p.from_address, 31, "address out of bounds");
  check_text(p.to, 4, "recipient out of bounds");
  fuzz::check(p.messages.size() <= kMaxMessages, "too many messages");
  for (const LeagueMessage& m : p.messages) fuzz::check(m.body.size() <= kMaxMessageBytes, "a message too long");
  fuzz::check(p.clock < kClockEnd, "a clock past the year 9999");
  fuzz::check(p.ahead > -static_cast<std::int64_t>(kClockEnd) && p.ahead < static_cast<std::int64_t>(kClockEnd) &&
                  (p.seen || p.ahead == 0),
              "an impossible difference of the clocks");

  fuzz::FuzzDoor door;
  LeagueSettings league;
  set_text(league.name, "VORMNET");
  set_text(league.board, "ALFA");
  set_text(league.address, "99:1/1");
  set_text(league.outbound, "outb");
  set_text(league.inbound, "in");
  set_text(league.key, "ALFA.KEY");
  league.enabled = true;
  set_text(league.peers[0].tag, "BETA");
  set_text(league.peers[0].address, "99:1/2");
  std::memcpy(league.peers[0].public_key, beta.public_key, kPublicKeyBytes);
  league.peer_count = 1;
  spool::make_folders("in");
  const std::string signed_again = std::string(read.signed_bytes) + sign_bytes(beta, read.signed_bytes);
  fuzz::write_file("in/P.VLP", signed_again);
  bool log_safe = true;
  LeagueRunContext context{league, alfa, 46019, 1798200000, 
      [](const PeerSettings& f, const LeagueMessage& m) { return apply_league_message(f, m); },
      [&](const std::string& line) {
                             for (char c : line) log_safe &= shows_safely(c);
                           }};
  context.clock = 3981441600;  // 2026-03-02 12:00:00
  run_league_exchange(context);
  const auto sender = read_peer_state("BETA");
  fuzz::check(sender.has_value(), "the sender's state was written in a form its reader refuses");
  if (p.seen && p.league == "VORMNET" && p.to == "ALFA" && p.from == "BETA" && p.from_address == "99:1/2") {
    fuzz::check(sender->days_ahead == std::clamp(whole_days(p.ahead), -INT16_MAX, INT16_MAX),
                "the days a peer is ahead are not what its packet says");
  }
  fuzz::check(log_safe, "a log line holds a byte that is not safe to show");
  fuzz::check(!spool::exists("in/P.VLP"), "the packet was left in the inbound");
  for (const std::string& home : spool::list_folders("LEAGUE/COPIES")) {
    fuzz::check(home == "BETA", "a copy was stored under another board than the sender");
  }
  for (const LeagueCopy& c : league_copies()) {
    fuzz::check(c.number >= 1 && c.number <= 999, "a copy with an impossible number");
    fuzz::check(record_fault(c.record).empty(), "a copy that is not a sound record");
  }
  return 0;
}

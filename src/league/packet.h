// League packets: what one board sends another through the mailers.
//
// A packet is one file, written by the sender for one peer and signed with
// the sender's Ed25519 key over every byte before the signature. All numbers
// are little-endian; a text is a length byte and that many bytes:
//
//   "VLPK"  version (1 byte, 2)
//   league, sender's tag, sender's address, recipient's tag   (texts)
//   packet number (4)   the sender's count of packets to this peer, from 1
//   day (2)             the sender's day number when it wrote the packet
//   clock (8)           the sender's local date and time then, as seconds
//                       from 1900-01-01 00:00 of its own calendar (so a
//                       board's time zone is part of it); 0 when it does
//                       not say; below the year 10000
//   seen (1)            1 when the next field holds what the sender saw, 0
//                       (and the next field 0) when it has seen nothing yet
//   ahead (8, signed)   the sender's clock when it took the recipient's
//                       last packet that had a clock, less that clock: how
//                       far the sender's calendar is ahead of the
//                       recipient's, plus the time the packet spent on the
//                       way; less than a clock in size either way
//   ack (4)             the last message from this peer the sender applied
//   first (4)           the number of the first message below
//   count (2)           messages, numbered first, first + 1, ...
//   each message: kind (1), length (4), that many bytes
//   signature (64)
//
// The rules the packets keep between two boards:
//  - Every message a board sends a peer has a number of its own (1, 2, ...)
//    and is sent again in every packet to that peer until the peer's ack
//    covers it. So a lost packet costs nothing: the next one carries the
//    same messages.
//  - A receiver applies a peer's messages strictly in number order, each
//    once: a message it has already applied is passed over, one past a gap
//    waits for the packet that fills the gap (every later packet resends
//    from the first one not acknowledged).
//  - A packet whose number is not above the last one taken from that peer
//    is a duplicate, a delayed copy or a replay: it is refused whole. A
//    newer packet already carried everything the older one did.
//  - A packet is taken only when its league and recipient are ours, its
//    sender is in [peers] under that tag and address, and the signature is
//    that peer's key's over every byte. Nothing in a packet ever names a
//    file: where things are stored is decided by the receiver alone.
//  - The clocks tell each board how many days its peer's calendar is
//    ahead of its own, which judges its copies of the peer's games by the
//    peer's day. It is measured on the peer's side, from this board's own
//    packet: the time a packet spends on the way can only make the peer
//    look further ahead, never behind, so an error lets a caller try a
//    move its home then refuses (and the caller is told) but never keeps
//    a caller from a move the home would take. Measured here from the
//    peer's packet the error would go the other way: a packet that waited
//    a day in a mailer would make the home look a day behind.
//  - Version 1 packets, written before the clocks were carried, are read
//    as well (no clock, nothing seen); a door that reads only version 1
//    refuses the newer packets, and what they carry reaches it in the
//    packets after it is upgraded, since every message is sent until
//    acknowledged.
// The reader below checks the form only, with every length and count
// bounded; league/exchange.h checks who sent it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/keys.h"
#include "platform/clock.h"

inline constexpr std::size_t kMaxPacketBytes = 1 << 20;
inline constexpr std::size_t kMaxMessages = 256;
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
// 10000-01-01 00:00 in the clock's form: every clock is below it.
inline constexpr std::uint64_t kClockEnd = 2958464ull * 86400;

struct LeagueMessage {
  std::uint8_t kind = 0;
  std::string body;
};

struct Packet {
  std::string league;        // 1 to 16 bytes
  std::string from;          // 1 to 4
  std::string from_address;  // 1 to 31
  std::string to;            // 1 to 4
  std::uint32_t number = 0;  // 1 or more
  std::uint16_t day = 0;
  std::uint64_t clock = 0;   // 0: not said (and always so in version 1)
  bool seen = false;         // `ahead` holds a measurement
  std::int64_t ahead = 0;
  std::uint32_t ack = 0;
  std::uint32_t first = 0;   // the first message's number (0 when there is none)
  std::vector<LeagueMessage> messages;
};

// The packet's bytes, signed. The packet must be within the limits above.
std::string write_packet(const Packet& packet, const SigningKey& key);

struct PacketRead {
  bool ok = false;
  std::string why;  // what is wrong with the form, for the log
  Packet packet;
  std::string_view signed_bytes;  // everything before the signature
  std::string_view signature;
};
// Reads the form of a packet. The views point into `bytes`.
PacketRead read_packet(std::string_view bytes);

// A local date and time in the packets' clock form; 0 for a year before
// 1900 or after 9999.
std::uint64_t packet_clock(const LocalTime& t);
// Seconds as whole days, to the nearest day (half a day up): a board whose
// date is set a day wrong comes out as 1 or -1 even when its packet spent
// hours on the way, and two boards a few hours apart as 0.
int whole_days(std::int64_t seconds);

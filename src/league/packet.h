// League packets: what one board sends another through the mailers.
//
// A packet is one file, written by the sender for one peer and signed with
// the sender's Ed25519 key over every byte before the signature. All numbers
// are little-endian; a text is a length byte and that many bytes:
//
//   "VLPK"  version (1 byte, 1)
//   league, sender's tag, sender's address, recipient's tag   (texts)
//   packet number (4)   the sender's count of packets to this peer, from 1
//   day (2)             the sender's day number when it wrote the packet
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
// The reader below checks the form only, with every length and count
// bounded; league/exchange.h checks who sent it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/keys.h"

inline constexpr std::size_t kMaxPacketBytes = 1 << 20;
inline constexpr std::size_t kMaxMessages = 256;
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;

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

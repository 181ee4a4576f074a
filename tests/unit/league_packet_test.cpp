/*
 * Checks the packets that league boards send each other, the key files they are signed with, and
 * the outbound paths of their addresses. A packet passes three stages: write_packet lays out the
 * fields and signs them, read_packet judges only the form, and check_packet then decides by
 * signature, sender, league and number whether this board takes it. The tests build on one sample
 * packet whose byte offsets are written out as numbers, so a change to its texts moves those
 * offsets too.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "league/address.h"
#include "league/exchange.h"
#include "league/keys.h"
#include "league/packet.h"
#include "platform/spool.h"
#include "store/record.h"
#include "support/league_boards.h"

namespace {

// The values are picked to show up in the bytes: a negative difference between the clocks, and a
// second message with an empty body.
Packet sample_packet() {
  Packet p;
  p.league = "VORMNET";
  p.from = "BETA";
  p.from_address = "99:1/2";
  p.to = "ALFA";
  p.number = 3;
  p.day = 46019;
  p.clock = 3981441600;  // 2026-03-02 12:00:00
  p.seen = true;
  p.ahead = -86400;
  p.ack = 2;
  p.first = 5;
  p.messages = {{1, "ab"}, {7, ""}};
  return p;
}

}  // namespace

TEST(LeaguePacket, BytesStandAtTheirOffsets) {
  LeagueBoard beta("BETA", "99:1/2");
  const std::string bytes = write_packet(sample_packet(), beta.key);
  // Texts carry a length byte in front, and numbers stand with their low byte first: day 46019 is
  // 0xB3C3, written C3 B3. Literals such as "\x04" "BETA" are split because B and E are hex digits
  // and would be read as part of the escape. Pieces with zero bytes are given a length, or the
  // string would end at the first zero.
  const std::string want_head =
      std::string("VLPK\x02", 5) + "\x07VORMNET" + "\x04" "BETA" + "\x06" "99:1/2" + "\x04" "ALFA" +
      std::string("\x03\0\0\0", 4) + std::string("\xC3\xB3", 2) +
      std::string("\x40\xFA\x4F\xED\0\0\0\0", 8) + "\x01" + std::string("\x80\xAE\xFE\xFF\xFF\xFF\xFF\xFF", 8) +
      std::string("\x02\0\0\0", 4) + std::string("\x05\0\0\0", 4) + std::string("\x02\0", 2) +
      std::string("\x01\x02\0\0\0", 5) + "ab" + std::string("\x07\0\0\0\0", 5);
  ASSERT_EQ(bytes.size(), want_head.size() + kSignatureBytes);
  EXPECT_EQ(bytes.substr(0, want_head.size()), want_head);
  // The signature covers every byte before it, from the magic to the last message.
  EXPECT_TRUE(signature_fits(beta.key.public_key, want_head, bytes.substr(want_head.size())));

  const PacketRead r = read_packet(bytes);
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(r.packet.from, "BETA");
  EXPECT_EQ(r.packet.number, 3u);
  EXPECT_EQ(r.packet.day, 46019);
  EXPECT_EQ(r.packet.clock, 3981441600u);
  EXPECT_TRUE(r.packet.seen);
  EXPECT_EQ(r.packet.ahead, -86400);
  EXPECT_EQ(r.packet.first, 5u);
  ASSERT_EQ(r.packet.messages.size(), 2u);
  EXPECT_EQ(r.packet.messages[0].body, "ab");
  EXPECT_EQ(r.packet.messages[1].kind, 7);
}

// A packet of a door from before the clocks were carried.
TEST(LeaguePacket, VersionOnePacketIsReadWithoutClocks) {
  // This form goes from the day straight to the acknowledged number, without clock, seen and
  // difference. The signature is mere filler: read_packet does not check it, which is why the
  // packet still reads as ok.
  const std::string v1 =
      std::string("VLPK\x01", 5) + "\x07VORMNET" + "\x04" "BETA" + "\x06" "99:1/2" + "\x04" "ALFA" +
      std::string("\x03\0\0\0", 4) + std::string("\xC3\xB3", 2) + std::string("\x02\0\0\0", 4) +
      std::string("\x05\0\0\0", 4) + std::string("\x01\0", 2) + std::string("\x01\x02\0\0\0", 5) + "ab" +
      std::string(kSignatureBytes, 'S');
  const PacketRead r = read_packet(v1);
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(r.packet.day, 46019);
  EXPECT_EQ(r.packet.clock, 0u);
  EXPECT_FALSE(r.packet.seen);
  EXPECT_EQ(r.packet.ack, 2u);
  ASSERT_EQ(r.packet.messages.size(), 1u);
  EXPECT_EQ(r.packet.messages[0].body, "ab");
}

TEST(LeaguePacket, ClocksAreCalendarSecondsAndDaysAreRoundedToTheNearest) {
  // The clock counts seconds from the start of 1900, so one second past that midnight is 1 and the
  // next day begins at 86400. A date before 1900 or one that does not exist gives 0. kClockEnd is
  // the first value past the year 9999.
  const struct {
    LocalTime t;
    std::uint64_t clock;
  } clocks[] = {
      {{1900, 1, 1, 0, 1, 0, 0, 1}, 1},
      {{1900, 1, 2, 1, 2, 0, 0, 0}, 86400},
      {{2026, 3, 2, 60, 1, 12, 0, 0}, 3981441600},
      {{2024, 3, 1, 60, 5, 0, 0, 0}, 3918240000},  // 29 February 2024 is counted
      {{9999, 12, 31, 364, 5, 23, 59, 59}, kClockEnd - 1},
      {{1899, 12, 31, 364, 0, 12, 0, 0}, 0},
      {{2025, 2, 29, 59, 6, 12, 0, 0}, 0},  // no such day
  };
  for (const auto& c : clocks) {
    EXPECT_EQ(packet_clock(c.t), c.clock) << c.t.year << "-" << c.t.month << "-" << c.t.day;
  }
  // Exact halves round upwards, also below zero: 43200 gives 1 and -43200 gives 0, while -43201
  // gives -1. This is (seconds + 43200) / 86400 rounded down; plain integer division rounds
  // towards zero and would turn -43201 into 0.
  const struct {
    std::int64_t seconds;
    int days;
  } days[] = {{0, 0},       {43199, 0},   {43200, 1},         {86400 - 600, 1}, {86400 + 7200, 1},
              {-43200, 0},  {-43201, -1}, {-86400 - 600, -1}, {129600, 2},      {-3 * 86400, -3}};
  for (const auto& d : days) EXPECT_EQ(whole_days(d.seconds), d.days) << d.seconds;
}

TEST(LeaguePacket, ReaderRefusesWhatIsNotAWholePacket) {
  LeagueBoard beta("BETA", "99:1/2");
  const std::string good = write_packet(sample_packet(), beta.key);
  const std::string sig(kSignatureBytes, 'S');
  const std::string head = good.substr(0, good.size() - kSignatureBytes);
  auto with_count = [&](std::uint16_t n) {
    std::string h = head;
    // The terms are the field sizes of the sample: magic and version 5, the four texts 8, 5, 7 and
    // 5 with their length bytes, then the numbers. They add up to 61.
    const std::size_t at = 5 + 8 + 5 + 7 + 5 + 4 + 2 + 8 + 1 + 8 + 4 + 4;  // the message count
    h[at] = static_cast<char>(n & 0xFF);
    h[at + 1] = static_cast<char>(n >> 8);
    return h + sig;
  };
  // The heading with `bytes` from `at` on: the clock at 36, seen at 44, the
  // difference the sender saw at 45.
  auto with_bytes = [&](std::size_t at, std::string_view bytes) {
    std::string h = head;
    h.replace(at, bytes.size(), bytes);
    return h + sig;
  };
  std::string end_le(8, '\0');
  for (int i = 0; i < 8; ++i) end_le[i] = static_cast<char>((kClockEnd >> (8 * i)) & 0xFF);
  // The negative of kClockEnd as eight bytes, low byte first. Two valid clocks differ by at most
  // kClockEnd - 1, so this is the first difference that cannot occur.
  std::string minus_end_le(8, '\0');
  for (int i = 0; i < 8; ++i) minus_end_le[i] = static_cast<char>(((0 - kClockEnd) >> (8 * i)) & 0xFF);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case spoils one thing in a packet that is otherwise readable. The count of 3 is wrong
  // because the sample holds two messages. Clearing the seen byte leaves the difference of -86400
  // behind, and the two contradict each other. For the empty text, the league's 8 bytes are
  // replaced by a zero length, so the rest resumes at byte 13.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"only a signature", sig},
      {"another magic", "XLPK" + good.substr(4)},
      {"another version", good.substr(0, 4) + "\x03" + good.substr(5)},
      {"a clock in the year 10000", with_bytes(36, end_le)},
      {"seen neither 0 nor 1", with_bytes(44, "\x02")},
      {"nothing seen, yet a difference", with_bytes(44, std::string(1, '\0'))},
      {"a difference past any two clocks", with_bytes(45, minus_end_le)},
      {"cut in the heading", good.substr(0, 20) + sig},
      {"cut in a message", head.substr(0, head.size() - 3) + sig},
      {"a byte too many", head + "x" + sig},
      {"more messages than it holds", with_count(3)},
      {"more messages than a packet may hold", with_count(static_cast<std::uint16_t>(kMaxMessages + 1))},
      {"a text of length 0", std::string("VLPK\x01\x00", 6) + head.substr(13) + sig},
      {"longer than a packet can be", std::string(kMaxPacketBytes + 1, 'V')},
  };
  for (const Case& c : cases) {
    const PacketRead r = read_packet(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.why.empty()) << c.what;
    // A refused packet hands out no messages, not even those read before the damage was met.
    EXPECT_TRUE(r.packet.messages.empty()) << c.what;
  }
}

TEST(LeaguePacket, CheckNamesWhyAPacketIsRefused) {
  LeagueBoard alfa("ALFA", "99:1/1"), beta("BETA", "99:1/2"), gamma("GAMA", "99:1/3");
  // Left out of make_peers below, so ALFA has no entry for this board and does not know its key.
  LeagueBoard stranger("ZED", "99:1/9");
  make_peers({&alfa, &beta, &gamma});
  auto from = [](std::string tag, std::string address) {
    Packet p = sample_packet();
    p.from = tag;
    p.from_address = address;
    return p;
  };
  auto changed = [](std::string bytes) {
    // Byte 30 is the low byte of the packet number, so 3 becomes 2 and the form stays readable.
    // Number 2 would also be refused as not newer, but the reason expected is the signature, which
    // must therefore be judged first.
    bytes[30] ^= 1;
    return bytes;
  };
  // This packet and the one for GAMA are signed with BETA's real key after the change, so the
  // signature fits and the altered field is what gets them refused.
  Packet other_league = from("BETA", "99:1/2");
  other_league.league = "OTHERNET";
  Packet to_gamma = from("BETA", "99:1/2");
  to_gamma.to = "GAMA";
  Packet old = from("BETA", "99:1/2");
  old.number = 2;
  struct Case {
    const char* what;
    std::string bytes;
    std::string refusal;  // a part of the reason; empty: taken
  };
  const std::vector<Case> cases = {
      {"sound", write_packet(from("BETA", "99:1/2"), beta.key), ""},
      {"a byte changed", changed(write_packet(from("BETA", "99:1/2"), beta.key)), "signature is not BETA's"},
      {"signed by a board not in [peers]", write_packet(from("BETA", "99:1/2"), stranger.key), "signature is not"},
      {"an unknown tag", write_packet(from("ZED", "99:1/9"), stranger.key), "unknown sender ZED"},
      {"claims BETA, signed by GAMMA", write_packet(from("BETA", "99:1/2"), gamma.key),
       "claims to be BETA but is signed by GAMA"},
      {"another league", write_packet(other_league, beta.key), "another league"},
      {"for another board", write_packet(to_gamma, beta.key), "addressed to GAMA"},
      {"BETA's key from another address", write_packet(from("BETA", "99:1/7"), beta.key), "99:1/7"},
      {"not newer than the last taken", write_packet(old, beta.key), "not newer than packet 2"},
      {"damaged form", "VLPK", "damaged"},
  };
  for (const Case& c : cases) {
    const PacketRead r = read_packet(c.bytes);
    // The callback tells the number of the last packet taken from a peer. With 2, the sample's
    // number 3 is new and a packet numbered 2 is not.
    const PacketCheck check = check_packet(r, alfa.league, [](const PeerSettings&) { return 2u; });
    if (c.refusal.empty()) {
      EXPECT_EQ(check.refusal, "") << c.what;
      ASSERT_NE(check.peer, nullptr) << c.what;
      EXPECT_STREQ(check.peer->tag, "BETA");
    } else {
      EXPECT_NE(check.refusal.find(c.refusal), std::string::npos) << c.what << ": " << check.refusal;
      // The peer is set only for a packet that is taken, so a caller can't go on with the sender
      // of a refused one.
      EXPECT_EQ(check.peer, nullptr) << c.what;
    }
  }
}

TEST(LeagueKeys, SecretKeyFileIsPrivateAndNeverReplaced) {
  DoorDir dir(false);
  const std::string path = dir.file("ALFA.KEY");
  std::string why;
  auto made = make_key_file(path, &why);
  ASSERT_TRUE(made) << why;
  EXPECT_EQ(spool::permissions(path).value_or(0), 0600u);
  auto read = read_key_file(path, &why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(public_key_text(read->public_key), public_key_text(made->public_key));
  unsigned char parsed[kPublicKeyBytes];
  ASSERT_TRUE(parse_public_key(public_key_text(made->public_key), parsed));
  EXPECT_EQ(std::memcmp(parsed, made->public_key, kPublicKeyBytes), 0);

  const std::string before = dir.read("ALFA.KEY");
  // A second call for the same path fails and leaves the bytes as they were; a replaced key would
  // no longer match the public key that peers hold.
  EXPECT_FALSE(make_key_file(path, &why));
  EXPECT_EQ(dir.read("ALFA.KEY"), before);

  // Read permission for the group is enough for the file to be refused, although its contents are
  // still the good key.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_FALSE(read_key_file(path, &why));
  EXPECT_NE(why.find("others may read it"), std::string::npos) << why;

  // The file gets mode 0600 next, so that it is refused for its contents and not for its
  // permissions.
  dir.write("BAD.KEY", "not a key\n");
  ::chmod(dir.file("BAD.KEY").c_str(), 0600);
  EXPECT_FALSE(read_key_file(dir.file("BAD.KEY"), &why));
}

TEST(LeagueAddress, OutboundPathsFollowTheMailersScheme) {
  struct Case {
    const char* address;
    const char* base;  // empty: not an address
  };
  // Net and node become four hex digits each: 1000/255 is 03e8 and 00ff. A zone other than the
  // board's own 99 is added to the directory as three hex digits, 42 as .02a, and a point gets a
  // file of its own under .pnt. A dot or blank left at the end, zone 0 and net 32768 are no
  // addresses.
  const std::vector<Case> cases = {
      {"99:1/2", "/o/outb/00010002"},
      {"99:1/10", "/o/outb/0001000a"},
      {"42:1000/255", "/o/outb.02a/03e800ff"},
      {"99:1/2.3", "/o/outb/00010002.pnt/00000003"},
      {"99:1", ""},
      {"0:1/2", ""},
      {"99:1/2.", ""},
      {"99:1/2 ", ""},
      {"99:32768/1", ""},
      {"99:1/2@fidonet", ""},
  };
  for (const Case& c : cases) {
    auto a = parse_ftn_address(c.address);
    if (*c.base == '\0') {
      EXPECT_FALSE(a) << c.address;
      continue;
    }
    ASSERT_TRUE(a) << c.address;
    EXPECT_EQ(bso_base("/o/outb/", 99, *a), c.base) << c.address;
    // The text made from the parsed address must equal the input, so no part, the point included,
    // is lost in parsing.
    EXPECT_EQ(ftn_address_text(*a), c.address);
  }
}

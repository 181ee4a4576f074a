/*
 * Writes a league packet as bytes with a signature at the end, and reads such bytes back with a
 * check of their form. The fields have one fixed order that write_packet and read_packet must
 * share; a change to it needs a new version number. Reader remembers a failure, so read_packet can
 * take a run of fields and test once. The signature is split off but not verified here: a good
 * form does not yet say who sent the packet. packet_clock and whole_days do the arithmetic on
 * clocks in seconds.
 */
#include "league/packet.h"

#include <chrono>

namespace {

constexpr char kMagic[4] = {'V', 'L', 'P', 'K'};
constexpr std::uint8_t kVersion = 2;
constexpr std::uint8_t kVersionWithoutClock = 1;

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The length is a single byte, so a text may have 255 bytes at most; read_packet accepts fewer
// still (16, 4 or 31).
void put_text(std::string& out, std::string_view text) {
  out.push_back(static_cast<char>(text.size()));
  out.append(text);
}

// Takes bytes from the front of a packet; any take past the end fails and
// every later take fails too.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t left() const { return rest_.size(); }

  std::string_view bytes(std::size_t n) {
    // A failed take returns an empty view, which wide_number turns into 0, so a value counts only
    // while ok() is true.
    if (!ok_ || rest_.size() < n) {
      ok_ = false;
      return {};
    }
    std::string_view taken = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return taken;
  }
  std::uint32_t number(int width) { return static_cast<std::uint32_t>(wide_number(width)); }
  std::uint64_t wide_number(int width) {
    std::string_view b = bytes(static_cast<std::size_t>(width));
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < b.size(); ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  // A text of 1 to `max` bytes that shows safely (printable ASCII).
  std::string text(std::size_t max) {
    const std::size_t n = number(1);
    if (n == 0 || n > max) ok_ = false;
    std::string_view t = bytes(n);
    for (char c : t) {
      // Spaces are refused too. A byte above 127 fails whether char is signed (below ' ') or
      // unsigned (above '~').
      if (c <= ' ' || c > '~') ok_ = false;
    }
    return ok_ ? std::string(t) : std::string();
  }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

}  // namespace

std::string write_packet(const Packet& p, const SigningKey& key) {
  std::string out(kMagic, sizeof kMagic);
  out.push_back(static_cast<char>(kVersion));
  put_text(out, p.league);
  put_text(out, p.from);
  put_text(out, p.from_address);
  put_text(out, p.to);
  put32(out, p.number);
  put16(out, p.day);
  put64(out, p.clock);
  out.push_back(p.seen ? '\1' : '\0');
  put64(out, static_cast<std::uint64_t>(p.ahead));
  put32(out, p.ack);
  put32(out, p.first);
  put16(out, static_cast<std::uint16_t>(p.messages.size()));
  for (const LeagueMessage& m : p.messages) {
    out.push_back(static_cast<char>(m.kind));
    put32(out, static_cast<std::uint32_t>(m.body.size()));
    out.append(m.body);
  }
  // The signature covers everything before it, magic and version included, so nothing may be added
  // to or changed in `out` afterwards.
  out += sign_bytes(key, out);
  return out;
}

PacketRead read_packet(std::string_view bytes) {
  PacketRead r;
  // Empties the packet, so that half-read fields never leave with a refusal.
  auto refuse = [&](const char* why) {
    r.ok = false;
    r.why = why;
    r.packet = Packet{};
    r.signed_bytes = {};
    r.signature = {};
    return r;
  };
  if (bytes.size() > kMaxPacketBytes) return refuse("longer than a packet can be");
  // Also keeps the subtraction of kSignatureBytes below from wrapping.
  if (bytes.size() < sizeof kMagic + 1 + kSignatureBytes) return refuse("too short for a packet");
  r.signed_bytes = bytes.substr(0, bytes.size() - kSignatureBytes);
  r.signature = bytes.substr(bytes.size() - kSignatureBytes);
  Reader in(r.signed_bytes);
  if (in.bytes(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return refuse("not a league packet");
  const std::uint32_t version = in.number(1);
  if (version != kVersion && version != kVersionWithoutClock) return refuse("a packet version this door does not read");
  Packet& p = r.packet;
  p.league = in.text(16);
  p.from = in.text(4);
  p.from_address = in.text(31);
  p.to = in.text(4);
  p.number = in.number(4);
  p.day = static_cast<std::uint16_t>(in.number(2));
  std::uint32_t seen = 0;
  std::uint64_t ahead = 0;
  // The older version lacks these 17 bytes; `seen` and `ahead` then stay 0, a pair the check below
  // accepts.
  if (version == kVersion) {
    p.clock = in.wide_number(8);
    seen = in.number(1);
    ahead = in.wide_number(8);
  }
  p.ack = in.number(4);
  p.first = in.number(4);
  const std::size_t count = in.number(2);
  // One test covers the whole heading and has to come before its values are used, since a failed
  // take reads as 0.
  if (!in.ok()) return refuse("its heading is damaged");
  if (p.number == 0) return refuse("its packet number is 0");
  if (p.clock >= kClockEnd) return refuse("its clock is past the year 9999");
  // Two's complement: the value is read as unsigned, then taken back.
  p.ahead = static_cast<std::int64_t>(ahead);
  const bool ahead_fits = p.ahead > -static_cast<std::int64_t>(kClockEnd) && p.ahead < static_cast<std::int64_t>(kClockEnd);
  if (seen > 1 || (seen == 0 && p.ahead != 0) || !ahead_fits) return refuse("what it says of the clocks is impossible");
  p.seen = seen == 1;
  if (count > kMaxMessages) return refuse("it holds too many messages");
  // Keeps first + count within 32 bits: with 5 messages `first` may be 4294967290 at most.
  if (count > 0 && (p.first == 0 || p.first > UINT32_MAX - count)) return refuse("its message numbers are impossible");
  p.messages.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    LeagueMessage m;
    m.kind = static_cast<std::uint8_t>(in.number(1));
    const std::size_t length = in.number(4);
    // The length is held against the bytes left before the body is copied, so a damaged length
    // cannot ask for more than the packet has.
    if (!in.ok() || length > kMaxMessageBytes || length > in.left()) return refuse("a message is damaged");
    m.body = std::string(in.bytes(length));
    p.messages.push_back(std::move(m));
  }
  if (!in.ok() || in.left() != 0) return refuse("its length does not fit its messages");
  r.ok = true;
  return r;
}

// Counts seconds from the start of 1900, so 01:00 on 2 January 1900 is 90000. 0 stands for a date
// that does not exist or lies outside 1900 to 9999.
std::uint64_t packet_clock(const LocalTime& t) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
  if (t.year < 1900 || t.year > 9999 || !date.ok()) return 0;
  const auto days = (sys_days{date} - sys_days{year{1900} / January / 1}).count();
  const std::int64_t seconds = std::int64_t{days} * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// Rounds to the nearest day, halves upward: 43199 gives 0 and 43200 gives 1, while -43200 gives 0
// and -43201 gives -1. Negative values need their own branch because division in C++ cuts toward
// zero.
int whole_days(std::int64_t seconds) {
  const std::int64_t shifted = seconds + 43200;  // half a day
  return static_cast<int>(shifted >= 0 ? shifted / 86400 : -((-shifted + 86399) / 86400));
}

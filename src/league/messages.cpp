/*
 * Turns game and census messages into bytes and back, numbers low byte first. The encoders write
 * the numbers they are given as they stand; the decoders refuse a body whose length does not fit
 * its own counts or whose game numbers leave 1 to 999, so their caller gets a whole message or
 * nothing.
 */
#include "league/messages.h"

namespace {

// Reads without a bounds check, so callers test the body's size first; going through unsigned char
// keeps a byte of 0x80 or more from filling the higher bits.
std::uint32_t number_at(std::string_view b, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::string encode_game_message(const GameMessage& m) {
  std::string out;
  out.push_back(static_cast<char>(m.number & 0xFF));
  out.push_back(static_cast<char>(m.number >> 8));
  const RecordBytes bytes = encode_record(m.record);
  out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t n = std::min(m.history.size(), kMaxHistoryInMessage);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.append(m.history, m.history.size() - n, n);  // the latest part, when it is long
  return out;
}

std::optional<GameMessage> decode_game_message(std::string_view body) {
  constexpr std::size_t kHead = 2 + kRecordSize + 4;
  if (body.size() < kHead) return std::nullopt;
  GameMessage m;
  m.number = static_cast<int>(number_at(body, 0, 2));
  if (m.number < 1 || m.number > 999) return std::nullopt;
  if (!decode_record(body.substr(2, kRecordSize), m.record)) return std::nullopt;
  const std::size_t n = number_at(body, 2 + kRecordSize, 4);
  // The length must match exactly: with a 568-byte record the head is 574 bytes, so 10 bytes of
  // history need a body of 584.
  if (n > kMaxHistoryInMessage || body.size() - kHead != n) return std::nullopt;
  m.history = std::string(body.substr(kHead));
  return m;
}

std::string encode_census_message(const std::vector<int>& numbers) {
  std::string out;
  out.push_back(static_cast<char>(numbers.size() & 0xFF));
  out.push_back(static_cast<char>(numbers.size() >> 8));
  for (int n : numbers) {
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
  }
  return out;
}

std::optional<std::vector<int>> decode_census_message(std::string_view body) {
  if (body.size() < 2) return std::nullopt;
  const std::size_t count = number_at(body, 0, 2);
  // A census of 3 games is exactly 8 bytes.
  if (count > 999 || body.size() != 2 + 2 * count) return std::nullopt;
  std::vector<int> numbers;
  for (std::size_t i = 0; i < count; ++i) {
    const int n = static_cast<int>(number_at(body, 2 + 2 * i, 2));
    if (n < 1 || n > 999) return std::nullopt;
    numbers.push_back(n);
  }
  return numbers;
}

/*
 * Converts game records between the struct and their fixed 568-byte form, checks them, builds new
 * ones, and offers helpers for text fields, robot seats and tile counts. Reading goes through
 * decode_fields(), which copies without judging, and then record_fault(), which names the first
 * impossible value. decode_record() and record_damage() both take these two steps, so a refusal
 * and its explanation agree. Writing makes no checks, so a caller that changed fields can ask
 * record_fault() first.
 */
#include "store/record.h"

#include <cstring>
#include <string>

// The fifteen pieces join into one literal of 225 cells, and its own terminator fills the last
// byte, which record_fault() requires to be zero.
const char kNewBoard[226] =
    "500200050002005"
    "040003000300040"
    "004000202000400"
    "200400020004002"
    "000040000040000"
    "030000000000030"
    "002000202000200"
    "500200040002005"
    "002000202000200"
    "030000000000030"
    "000040000040000"
    "200400020004002"
    "004000202000400"
    "040003000300040"
    "500200050002005";

// The counts add up to kBagTiles, 98; tiles_in_game() relies on that total for a new game.
const std::int16_t kNewBag[26] = {9, 2, 2, 4, 12, 2, 3, 2, 9, 1, 1, 4, 2,
                                  6, 8, 2, 1, 6, 4, 6, 4, 2, 2, 1, 2, 1};

namespace {

// Works on single bytes, so the result does not depend on the machine's byte order or on
// alignment, which matters at odd offsets such as 279. The value 300 is stored as 2C 01.
void put16(unsigned char* at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xff);
  at[1] = static_cast<unsigned char>(value >> 8);
}

std::uint16_t get16(const unsigned char* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// A byte as a sysop reads it in a reason: 'x', or its code when it does not show.
std::string shown(char c) {
  // Unsigned, so that a byte above 0x7F is not taken as negative: 0xE9 is reported as "byte 233".
  auto b = static_cast<unsigned char>(c);
  if (b >= 0x20 && b < 0x7F) return std::string("'") + c + "'";
  return "byte " + std::to_string(b);
}

// Looks no further than the field's own size, so it can be used on bytes that have not been
// checked yet.
bool terminated(const char* field, std::size_t size) {
  return std::memchr(field, '\0', size) != nullptr;
}

// The digit '1' is refused, though its neighbours '0' and '2' are accepted.
bool valid_cell(char c) {
  return c == '0' || c == '2' || c == '3' || c == '4' || c == '5' || (c >= 'A' && c <= 'Z');
}

// What makes a slot impossible, or nothing.
std::string slot_fault(const PlayerSlot& slot) {
  if (!terminated(slot.name, sizeof slot.name)) return "its name has no terminator";
  if (!terminated(slot.last_word, sizeof slot.last_word)) return "its last word has no terminator";
  // A rack always has seven positions, so its terminator must be exactly at index 7, while a name
  // or word may end anywhere in its field.
  if (slot.rack[7] != '\0') return "its rack has no terminator";
  for (int i = 0; i < 7; ++i) {
    char c = slot.rack[i];
    if (c != '0' && !(c >= 'A' && c <= 'Z')) return "rack position " + std::to_string(i + 1) + " holds " + shown(c);
  }
  return {};
}

}  // namespace

// Each field goes to its own offset instead of copying the struct whole, because the struct may
// contain padding and the file has none. Any change to an offset here must also be made in
// decode_fields().
RecordBytes encode_record(const GameRecord& r) {
  RecordBytes out{};
  unsigned char* b = out.data();
  std::memcpy(b, r.board, 226);
  for (int i = 0; i < 26; ++i) put16(b + 226 + 2 * i, static_cast<std::uint16_t>(r.bag[i]));
  b[278] = static_cast<unsigned char>(r.status);
  put16(b + 279, r.last_activity);
  put16(b + 281, static_cast<std::uint16_t>(r.min_players));
  put16(b + 283, static_cast<std::uint16_t>(r.max_players));
  put16(b + 285, static_cast<std::uint16_t>(r.dictionary));
  b[287] = r.reserved;
  for (int k = 0; k < 4; ++k) {
    const PlayerSlot& s = r.slots[k];
    // The fourth slot starts at 288 + 70 * 3 = 498 and ends with byte 567, the last of the record.
    unsigned char* p = b + 288 + kSlotSize * k;
    std::memcpy(p + 0, s.name, 31);
    std::memcpy(p + 31, s.last_word, 16);
    std::memcpy(p + 47, s.reserved1, 5);
    std::memcpy(p + 52, s.rack, 8);
    put16(p + 60, static_cast<std::uint16_t>(s.last_points));
    put16(p + 62, static_cast<std::uint16_t>(s.total_score));
    std::memcpy(p + 64, s.reserved2, 2);
    p[66] = static_cast<unsigned char>(s.can_play);
    put16(p + 67, s.played_day);
    p[69] = static_cast<unsigned char>(s.vote);
  }
  return out;
}

namespace {

// The fields of a record's 568 bytes, unchecked.
void decode_fields(std::string_view bytes, GameRecord& d) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  std::memcpy(d.board, b, 226);
  // The cast restores the sign, so a stored FF FF becomes -1 and record_fault() can refuse it as a
  // count below 0.
  for (int i = 0; i < 26; ++i) d.bag[i] = static_cast<std::int16_t>(get16(b + 226 + 2 * i));
  d.status = static_cast<char>(b[278]);
  d.last_activity = get16(b + 279);
  d.min_players = static_cast<std::int16_t>(get16(b + 281));
  d.max_players = static_cast<std::int16_t>(get16(b + 283));
  d.dictionary = static_cast<std::int16_t>(get16(b + 285));
  d.reserved = b[287];
  for (int k = 0; k < 4; ++k) {
    PlayerSlot& s = d.slots[k];
    const unsigned char* p = b + 288 + kSlotSize * k;
    std::memcpy(s.name, p + 0, 31);
    std::memcpy(s.last_word, p + 31, 16);
    std::memcpy(s.reserved1, p + 47, 5);
    std::memcpy(s.rack, p + 52, 8);
    s.last_points = static_cast<std::int16_t>(get16(p + 60));
    s.total_score = static_cast<std::int16_t>(get16(p + 62));
    std::memcpy(s.reserved2, p + 64, 2);
    s.can_play = static_cast<char>(p[66]);
    s.played_day = get16(p + 67);
    s.vote = static_cast<char>(p[69]);
  }
}

}  // namespace

bool decode_record(std::string_view bytes, GameRecord& r) {
  r = GameRecord{};
  // Only too few bytes are refused; bytes beyond the first 568 are ignored.
  if (bytes.size() < kRecordSize) return false;
  // Decoded into a separate record, so that r stays zeroed unless every check has passed.
  GameRecord d{};
  decode_fields(bytes, d);
  if (!record_fault(d).empty()) return false;
  r = d;
  return true;
}

// Checks stop at the first fault, in the order board, bag, status, dictionary, player limits,
// slots. Scores, days, votes, can_play and the reserved bytes are not judged.
std::string record_fault(const GameRecord& d) {
  if (d.board[225] != '\0') return "the board has no terminator";
  for (int i = 0; i < kBoardCells; ++i) {
    if (!valid_cell(d.board[i])) {
      // Turns a cell's index into column letter and row number: cell 112 has 112 % 15 = 7 and 112
      // / 15 = 7, which gives H8.
      return "board square " + std::string(1, static_cast<char>('A' + i % 15)) + std::to_string(i / 15 + 1) +
             " holds " + shown(d.board[i]);
    }
  }
  for (int i = 0; i < 26; ++i) {
    if (d.bag[i] < 0 || d.bag[i] > kBagTiles) {
      return "the bag holds " + std::to_string(d.bag[i]) + " tiles of " + std::string(1, static_cast<char>('A' + i));
    }
  }
  if (d.status != 'w' && d.status != 'i' && d.status != 'c') return "the status is " + shown(d.status);
  if (d.dictionary < 1 || d.dictionary > 5) return "the dictionary number is " + std::to_string(d.dictionary);
  if (d.min_players < 2 || d.min_players > 4) return "the minimum of players is " + std::to_string(d.min_players);
  // The minimum is already known to be 2 to 4, so this also keeps the maximum from falling below
  // 2.
  if (d.max_players < d.min_players || d.max_players > 4) {
    return "the maximum of players is " + std::to_string(d.max_players);
  }
  for (int k = 0; k < 4; ++k) {
    std::string fault = slot_fault(d.slots[k]);
    if (!fault.empty()) return "player slot " + std::to_string(k + 1) + ": " + fault;
  }
  return {};
}

std::string record_damage(std::string_view bytes) {
  if (bytes.size() < kRecordSize) {
    return std::to_string(bytes.size()) + " bytes, a game file holds " + std::to_string(kRecordSize);
  }
  GameRecord fields{};
  decode_fields(bytes, fields);
  return record_fault(fields);
}

// The whole field is cleared first, which supplies the terminator and leaves nothing of a longer
// earlier text. At most field_size - 1 bytes are copied, so a 31-byte name keeps 30.
void set_text(char* field, std::size_t field_size, std::string_view text) {
  std::memset(field, 0, field_size);
  // Without this return, field_size - 1 would wrap round to a huge number.
  if (field_size == 0) return;
  std::size_t n = text.size() < field_size - 1 ? text.size() : field_size - 1;
  // An empty view may carry no pointer at all, which memcpy must not see.
  if (n > 0) std::memcpy(field, text.data(), n);
}

// The view points into the field itself, so it is good only while the field exists and is not
// rewritten.
std::string_view text_of(const char* field, std::size_t field_size) {
  const void* end = std::memchr(field, '\0', field_size);
  std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : field_size;
  return std::string_view(field, n);
}

GameRecord new_game_record(std::string_view creator, char vote, std::int16_t min_players,
                           std::int16_t max_players, std::int16_t dictionary, std::uint16_t today) {
  // Starting from zeros leaves the scores, last words and `reserved` empty, so the game does not
  // count as seat-marked until a caller sets that byte.
  GameRecord r{};
  std::memcpy(r.board, kNewBoard, 226);
  std::memcpy(r.bag, kNewBag, sizeof r.bag);
  r.status = 'w';
  r.last_activity = today;
  r.min_players = min_players;
  r.max_players = max_players;
  r.dictionary = dictionary;
  for (int k = 0; k < 4; ++k) {
    PlayerSlot& s = r.slots[k];
    set_text(s.name, k == 0 ? creator : std::string_view(kNoPlayer));
    set_text(s.rack, "0000000");
    s.can_play = 'Y';
    // One day before creation, so it differs from today. The cast lets a day of 0 wrap to 65535.
    s.played_day = static_cast<std::uint16_t>(today - 1);
  }
  r.slots[0].vote = vote;
  return r;
}

// The name alone decides. An empty name is not kNoPlayer, so the slots of a zeroed record count as
// present.
bool slot_present(const PlayerSlot& slot) { return text_of(slot.name) != kNoPlayer; }

bool seats_marked(const GameRecord& record) { return record.reserved == kSeatsMarked; }

bool marked_robot_seat(const GameRecord& record, int k) {
  // k counts from 1, hence the range test before k - 1 is used as an index. Without the game's
  // mark the slot bytes mean nothing, whatever they hold.
  if (k < 1 || k > 4 || !seats_marked(record)) return false;
  const PlayerSlot& slot = record.slots[k - 1];
  return slot_present(slot) && std::memcmp(slot.reserved2, kRobotSeat, sizeof kRobotSeat) == 0;
}

void mark_robot_seat(GameRecord& record, int k, bool robot) {
  // An unmarked game's slot bytes are left as they are: nothing reads them.
  if (k < 1 || k > 4 || !seats_marked(record)) return;
  PlayerSlot& slot = record.slots[k - 1];
  if (robot) {
    std::memcpy(slot.reserved2, kRobotSeat, sizeof kRobotSeat);
  } else {
    std::memset(slot.reserved2, 0, sizeof slot.reserved2);
  }
}

int tiles_in_bag(const GameRecord& record) {
  int n = 0;
  for (std::int16_t count : record.bag) {
    // A negative count is passed over, so it cannot hide tiles of another letter in the sum.
    if (count > 0) n += count;
  }
  return n;
}

int tiles_in_game(const GameRecord& record) {
  int n = tiles_in_bag(record);
  for (int i = 0; i < kBoardCells; ++i) n += holds_letter(record.board[i]) ? 1 : 0;
  for (const PlayerSlot& slot : record.slots) {
    // Letters left in the rack of a slot without a player are not counted.
    if (!slot_present(slot)) continue;
    // Empty positions hold '0' and add nothing, so a new game counts 98 tiles, all of them in the
    // bag.
    for (int i = 0; i < 7; ++i) n += (slot.rack[i] >= 'A' && slot.rack[i] <= 'Z') ? 1 : 0;
  }
  return n;
}

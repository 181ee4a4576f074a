// The game record: everything the door knows about one game, stored alone in
// the game's 568-byte file.
//
// In memory the record is a plain struct; on disk it is the packed
// little-endian layout below, converted field by field at fixed offsets.
//
//   GameRecord (568 bytes)            PlayerSlot (70 bytes, slot k at 288 + 70(k-1))
//     0  board[226]  225 cells + NUL    0  name[31]
//   226  bag[26]     int16 each        31  last_word[16]
//   278  status      'w' 'i' 'c'       47  reserved1[5]
//   279  last_activity  uint16         52  rack[8]   7 positions + NUL
//   281  min_players    int16          60  last_points  int16
//   283  max_players    int16          62  total_score  int16
//   285  dictionary     int16          64  reserved2[2]
//   287  reserved                      66  can_play  'Y' / 'N'
//   288  slots[4]                      67  played_day  uint16
//                                      69  vote  'y' / 'n'
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kRecordSize = 568;
inline constexpr std::size_t kSlotSize = 70;
inline constexpr int kBoardCells = 225;
inline constexpr int kCentreCell = 112;  // H8
inline constexpr int kBagTiles = 98;
inline constexpr const char* kNoPlayer = "_NONE";

struct PlayerSlot {
  char name[31];
  char last_word[16];
  std::uint8_t reserved1[5];
  char rack[8];
  std::int16_t last_points;
  std::int16_t total_score;
  std::uint8_t reserved2[2];
  char can_play;
  std::uint16_t played_day;
  char vote;
};

struct GameRecord {
  char board[226];
  std::int16_t bag[26];
  char status;
  std::uint16_t last_activity;
  std::int16_t min_players;
  std::int16_t max_players;
  std::int16_t dictionary;
  std::uint8_t reserved;
  PlayerSlot slots[4];  // slots[0] is player slot 1
};

using RecordBytes = std::array<unsigned char, kRecordSize>;

// The 225 cells of a new game's board, row 1 first, column A first.
extern const char kNewBoard[226];
// A new game's bag: tiles of A to Z.
extern const std::int16_t kNewBag[26];

RecordBytes encode_record(const GameRecord& record);
// Decodes the bytes of a game file. False when the bytes cannot be a game
// record (fewer than 568 bytes, a text without its terminator, a status,
// dictionary, player count, board cell, rack position or bag count out of
// range); the record is then left zeroed.
bool decode_record(std::string_view bytes, GameRecord& record);
// Why decode_record() refuses these bytes, in words for the sysop ("board
// square C7 holds 'x'", "560 bytes, a game file holds 568"); empty when it
// takes them.
std::string record_damage(std::string_view bytes);
// The same for a record's fields: the first impossible value, or empty.
std::string record_fault(const GameRecord& record);

// A new game's record for its creator (slot 1), as creation stores it.
GameRecord new_game_record(std::string_view creator, char vote, std::int16_t min_players,
                           std::int16_t max_players, std::int16_t dictionary, std::uint16_t today);

// Copies text into a fixed field, cut to fit and zero-filled.
void set_text(char* field, std::size_t field_size, std::string_view text);
template <std::size_t N>
void set_text(char (&field)[N], std::string_view text) {
  set_text(field, N, text);
}
// The text of a fixed field, up to its terminator (or the field's end).
std::string_view text_of(const char* field, std::size_t field_size);
template <std::size_t N>
std::string_view text_of(const char (&field)[N]) {
  return text_of(field, N);
}

bool slot_present(const PlayerSlot& slot);

// Robot seats, marked inside the record so that a seat and its mark are
// always stored by the same write (a separate file could be left behind by a
// crash between two writes, and would tell a seat's story wrongly):
//  - record byte 287 (`reserved`) holds kSeatsMarked in a game whose robot
//    seats are marked: one created by this door while robots are enabled,
//    or one the robots' pass has stored since;
//  - in such a game, each slot a robot sits in holds kRobotSeat in its
//    second reserved field (slot bytes 64 and 65), every other slot zeros.
// The game file's layout stays as it was: both fields were reserved, and
// nothing else reads them. A game without the mark (from an earlier version)
// is told apart by the robots' names, as before.
inline constexpr std::uint8_t kSeatsMarked = 'R';
inline constexpr std::uint8_t kRobotSeat[2] = {'R', 'B'};
bool seats_marked(const GameRecord& record);
// Slot k (1 to 4) holds a player and is marked as a robot's seat in a game
// whose seats are marked.
bool marked_robot_seat(const GameRecord& record, int k);
// Marks slot k as a robot's seat, or as none, in a game whose seats are
// marked; an unmarked game is left as it is.
void mark_robot_seat(GameRecord& record, int k, bool robot);
// A board cell holds a letter (its premium digit is gone).
inline bool holds_letter(char cell) { return static_cast<unsigned char>(cell) > '9'; }
// Tiles in the bag, counting only counts above 0.
int tiles_in_bag(const GameRecord& record);
// Every tile of the game: the letters on the board, on the racks of the
// slots that hold a player, and in the bag. A sound game holds kBagTiles.
int tiles_in_game(const GameRecord& record);

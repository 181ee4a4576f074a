/*
 * Holds the stored form of a game record to fixed byte offsets. One record is built by hand and
 * must decode to the expected fields and encode back to the same bytes, so a mistake made alike in
 * encoder and decoder still shows. The other tests check a new game's bytes, the premium cells of
 * the empty board, the single-byte changes that decoding must refuse, and the text helper that
 * fills fixed fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/record.h"

namespace {

// Builds the bytes of a record by hand, offset by offset, from the layout
// table, independent of encode_record().
std::string hand_made_record() {
  // 568 = 288 bytes of board, bag and game fields + 4 slots of 70. Starting from zeros also
  // supplies the NUL after the 225 board cells and after each text.
  std::string b(568, '\0');
  std::memcpy(&b[0], kNewBoard, 225);
  // 112 = 7 * 15 + 7, the middle cell of a board of 15 by 15.
  b[112] = 'Q';                               // a letter on H8
  // Each letter has two bytes, low byte first, at 226 + 2 * its place in the alphabet. 26 letters
  // take 52 bytes, which puts the status at 278.
  b[226] = 9;                                 // bag A = 9
  b[226 + 2 * 25] = 1;                        // bag Z = 1
  b[226 + 2 * 4] = static_cast<char>(0x2c);   // bag E = 300 (0x012c), low byte
  b[226 + 2 * 4 + 1] = 0x01;                  //   high byte
  b[278] = 'i';
  b[279] = static_cast<char>(0x34);           // last_activity 0x1234
  b[280] = 0x12;
  b[281] = 2;                                 // min_players
  b[283] = 4;                                 // max_players
  b[285] = 3;                                 // dictionary
  b[287] = 0x5a;                              // reserved, kept as it is
  std::size_t s2 = 288 + 70;                  // slot 2
  std::memcpy(&b[s2 + 0], "JOHN DOE", 8);
  std::memcpy(&b[s2 + 31], "WORD", 4);
  std::memcpy(&b[s2 + 52], "AB0CD00", 7);
  b[s2 + 60] = static_cast<char>(0xfe);       // last_points -2 (0xfffe)
  b[s2 + 61] = static_cast<char>(0xff);
  b[s2 + 62] = static_cast<char>(0x10);       // total_score 0x0110 = 272
  b[s2 + 63] = 0x01;
  b[s2 + 66] = 'N';
  // 0xabcd is 43981, more than a signed 16-bit number holds, so a decoder that read the day as
  // signed would be caught.
  b[s2 + 67] = static_cast<char>(0xcd);       // played_day 0xabcd
  b[s2 + 68] = static_cast<char>(0xab);
  b[s2 + 69] = 'y';
  for (int k : {0, 2, 3}) {
    std::size_t s = 288 + 70 * k;
    std::memcpy(&b[s], "_NONE", 5);
    std::memcpy(&b[s + 52], "0000000", 7);
    b[s + 66] = 'Y';
  }
  return b;
}

}  // namespace

TEST(GameRecordLayout, DecodesHandMadeBytesAtTheirOffsets) {
  std::string bytes = hand_made_record();
  bytes[226 + 2 * 4] = 12;  // keep the bag count in range for this check
  bytes[226 + 2 * 4 + 1] = 0;
  GameRecord r{};
  ASSERT_TRUE(decode_record(bytes, r));
  EXPECT_EQ(r.board[112], 'Q');
  EXPECT_EQ(r.bag[0], 9);
  EXPECT_EQ(r.bag[4], 12);
  EXPECT_EQ(r.bag[25], 1);
  EXPECT_EQ(r.status, 'i');
  EXPECT_EQ(r.last_activity, 0x1234);
  EXPECT_EQ(r.min_players, 2);
  EXPECT_EQ(r.max_players, 4);
  EXPECT_EQ(r.dictionary, 3);
  const PlayerSlot& s = r.slots[1];
  EXPECT_EQ(text_of(s.name), "JOHN DOE");
  EXPECT_EQ(text_of(s.last_word), "WORD");
  EXPECT_EQ(text_of(s.rack), "AB0CD00");
  EXPECT_EQ(s.last_points, -2);
  EXPECT_EQ(s.total_score, 272);
  EXPECT_EQ(s.can_play, 'N');
  EXPECT_EQ(s.played_day, 0xabcd);
  EXPECT_EQ(s.vote, 'y');
  EXPECT_FALSE(slot_present(r.slots[0]));
  EXPECT_TRUE(slot_present(r.slots[1]));

  // The whole record is compared, which also covers bytes without a check of their own above, such
  // as the reserved 0x5a at 287.
  RecordBytes back = encode_record(r);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.data()), back.size()), bytes);
}

TEST(GameRecordLayout, NewGameRecordMatchesTheStoredForm) {
  // Day 34000 is above 32767 and so needs an unsigned 16-bit field.
  GameRecord r = new_game_record("ALICE", 'n', 2, 3, 1, 34000);
  RecordBytes b = encode_record(r);
  ASSERT_EQ(b.size(), 568u);
  // 226 bytes and not 225, so the NUL behind the last cell is compared as well.
  EXPECT_EQ(std::memcmp(b.data(), kNewBoard, 226), 0);
  EXPECT_EQ(b[278], 'w');
  EXPECT_EQ(b[279] | (b[280] << 8), 34000);
  for (int k = 0; k < 4; ++k) {
    const unsigned char* s = b.data() + 288 + 70 * k;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s)), k == 0 ? "ALICE" : "_NONE");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 52)), "0000000");
    EXPECT_EQ(s[47], 0);
    EXPECT_EQ(s[66], 'Y');
    // 34000 - 1: each slot's played_day starts one day before the game's last_activity.
    EXPECT_EQ(s[67] | (s[68] << 8), 33999);
  }
  EXPECT_EQ(b[288 + 69], 'n');
  EXPECT_EQ(tiles_in_bag(r), 98);
}

TEST(GameRecordLayout, NewBoardHasThePremiumCounts) {
  // The five counts checked add up to 168 + 24 + 8 + 17 + 8 = 225, all the cells, so no cell can
  // be a '1', the digit that decoding refuses on a board.
  int count[6] = {};
  for (int i = 0; i < 225; ++i) ++count[kNewBoard[i] - '0'];
  EXPECT_EQ(count[0], 168);
  EXPECT_EQ(count[2], 24);
  EXPECT_EQ(count[3], 8);
  EXPECT_EQ(count[4], 17);
  EXPECT_EQ(count[5], 8);
  EXPECT_EQ(kNewBoard[kCentreCell], '4');
}

TEST(GameRecordLayout, RefusesImpossibleBytes) {
  struct Case {
    const char* what;
    std::size_t offset;
    char value;
  };
  // Each row changes one byte of a good record, so a refusal can come only from that byte. Offset
  // 227 is the high byte of the first bag count, where 0x80 sets the sign bit.
  const Case cases[] = {
      {"status out of range", 278, 'x'},
      {"dictionary 0", 285, 0},
      {"dictionary 6", 285, 6},
      {"min players 1", 281, 1},
      {"max below min", 283, 1},
      {"board cell not a digit or letter", 17, '1'},
      {"board without its NUL", 225, 'A'},
      {"negative bag count", 227, static_cast<char>(0x80)},
      {"rack position not a letter", 288 + 52 + 3, 'a'},
      {"rack without its NUL", 288 + 59, 'A'},
  };
  GameRecord good = new_game_record("BOB", 'y', 2, 4, 1, 100);
  RecordBytes base = encode_record(good);
  std::string bytes(reinterpret_cast<const char*>(base.data()), base.size());
  GameRecord r{};
  // Proves that the untouched bytes decode; without this the refusals below could have any cause.
  ASSERT_TRUE(decode_record(bytes, r));
  for (const Case& c : cases) {
    std::string bad = bytes;
    bad[c.offset] = c.value;
    EXPECT_FALSE(decode_record(bad, r)) << c.what;
  }
  std::string name_unterminated = bytes;
  // Fills the name's 31 bytes up to where the last word starts. One changed byte could not do
  // this, as the rest of the field is zeros.
  std::memset(&name_unterminated[288], 'A', 31);
  EXPECT_FALSE(decode_record(name_unterminated, r)) << "name without terminator";
  // One byte short of a whole record.
  EXPECT_FALSE(decode_record(bytes.substr(0, 567), r)) << "short file";
  EXPECT_FALSE(decode_record("", r)) << "empty file";
}

TEST(GameRecordText, SetTextCutsToFitAndZeroFills) {
  char field[6];
  // Filled with 'x' first, so that a byte set_text() leaves alone shows up.
  std::memset(field, 'x', sizeof field);
  set_text(field, "ABCDEFGHIJ");
  EXPECT_EQ(std::string(field, 6), std::string("ABCDE\0", 6));
  // Shorter than the text before it: the old C, D and E must be cleared, which the comparison of
  // all 6 bytes checks.
  set_text(field, "AB");
  EXPECT_EQ(std::string(field, 6), std::string("AB\0\0\0\0", 6));
}

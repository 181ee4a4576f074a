#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "support/door_test.h"

namespace {

// Feeds the reads one by one (as separate arrivals from the line), taking
// every key the decoder gives after each; after the last read the short
// escape wait is taken as over.
std::vector<int> decode(const std::vector<std::string>& reads) {
  KeyDecoder d;
  std::vector<int> keys;
  int key = 0;
  for (const auto& r : reads) {
    d.feed(r);
    while (d.next(key) == KeyDecoder::Step::key) keys.push_back(key);
  }
  while (d.next(key, true) == KeyDecoder::Step::key) keys.push_back(key);
  return keys;
}

struct Case {
  const char* client;
  std::vector<std::string> reads;
  std::vector<int> keys;
};

std::string b(std::initializer_list<int> bytes) {
  std::string s;
  for (int c : bytes) s.push_back(static_cast<char>(c));
  return s;
}

}  // namespace

TEST(KeyDecoder, ClientByteSequencesGiveDosKeys) {
  const std::vector<Case> cases = {
      {"plain letters", {"ab1"}, {'a', 'b', '1'}},
      {"SyncTERM/NetRunner cursor keys (ESC [)", {"\x1b[A\x1b[B\x1b[C\x1b[D"},
       {0, 'H', 0, 'P', 0, 'M', 0, 'K'}},
      {"xterm/PuTTY application cursor keys (ESC O)", {"\x1bOA\x1bOB\x1bOC\x1bOD"},
       {0, 'H', 0, 'P', 0, 'M', 0, 'K'}},
      {"xterm Ctrl-Up with parameters", {"\x1b[1;5A"}, {0, 'H'}},
      {"xterm/SyncTERM Home End", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {0, 'G', 0, 'O', 0, 'G', 0, 'O'}},
      {"PuTTY/VT220 editing keys", {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"},
       {0, 'G', 0, 'R', 0, 'S', 0, 'O', 0, 'I', 0, 'Q'}},
      {"rxvt Home End", {"\x1b[7~\x1b[8~"}, {0, 'G', 0, 'O'}},
      {"cursor key split over reads", {"\x1b", "[", "C"}, {0, 'M'}},
      {"DEL as Backspace", {b({127, 8})}, {8, 8}},
      {"Windows telnet CR LF", {"\r\nx"}, {13, 'x'}},
      {"NVT telnet CR NUL", {b({13, 0, 'x'})}, {13, 'x'}},
      {"Unix client lone LF", {"\nx"}, {13, 'x'}},
      {"CR then LF in a later read", {"\r", "\n"}, {13}},
      {"CR then NUL in a later read", {"\r", b({0})}, {13}},
      {"two Enters on a CR-only client", {"\r\r"}, {13, 13}},
      {"CR LF LF is two Enters", {"\r\n\n"}, {13, 13}},
      {"lone NUL dropped", {b({0}) + "y"}, {'y'}},
      {"lone ESC after the wait", {"\x1b"}, {27}},
      {"ESC then a key", {"\x1bq"}, {27, 'q'}},
      {"ESC ESC", {"\x1b\x1b"}, {27, 27}},
      {"unknown CSI dropped, keys after kept", {"\x1b[15~y\x1b[?1;2cn"}, {'y', 'n'}},
      {"F1 as ESC O P dropped", {"\x1bOPz"}, {'z'}},
      {"broken CSI keeps the control byte", {"\x1b[1\r"}, {13}},
      {"unfinished CSI dropped after the wait", {"\x1b[12"}, {}},
      {"socat/telnet negotiation dropped", {b({255, 251, 1, 255, 253, 3}) + "y"}, {'y'}},
      {"telnet subnegotiation dropped",
       {b({255, 250, 24, 0}) + "ANSI" + b({255, 240}) + "n"}, {'n'}},
      {"subnegotiation split over reads", {b({255, 250, 31, 0, 80}), b({0, 24, 255}), b({240}) + "k"}, {'k'}},
      {"telnet NOP dropped", {b({255, 241}) + "a"}, {'a'}},
      {"telnet escaped 255 is a data byte", {b({255, 255})}, {255}},
      {"telnet command between CR and LF", {b({13, 255, 241, 10})}, {13}},
      // Bytes seen from the Debian telnet client in character mode behind
      // socat: its answers to the server's WILL ECHO / WILL SGA, two
      // letters, Enter as CR NUL, Backspace as DEL, Left, Home as ESC [ 1 ~.
      {"telnet client in character mode, as captured",
       {b({255, 253, 1, 255, 253, 3}) + "ab" + b({13, 0, 127}) + "\x1b[D\x1b[1~"},
       {'a', 'b', 13, 8, 0, 'K', 0, 'G'}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.reads), c.keys) << c.client;
}

TEST(KeyDecoder, PartialSequenceWaitsAndIsNotAKeyYet) {
  KeyDecoder d;
  int key = 0;
  EXPECT_EQ(d.next(key), KeyDecoder::Step::empty);
  d.feed("\x1b");
  EXPECT_FALSE(d.key_ready());
  EXPECT_TRUE(d.partial());
  EXPECT_EQ(d.next(key), KeyDecoder::Step::need_more);
  d.feed("[");
  EXPECT_EQ(d.next(key), KeyDecoder::Step::need_more);
  d.feed("Dx");
  EXPECT_TRUE(d.key_ready());
  ASSERT_EQ(d.next(key), KeyDecoder::Step::key);
  EXPECT_EQ(key, 0);
  ASSERT_EQ(d.next(key), KeyDecoder::Step::key);
  EXPECT_EQ(key, 'K');
  ASSERT_EQ(d.next(key), KeyDecoder::Step::key);
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(d.next(key), KeyDecoder::Step::empty);
}

TEST(KeyDecoder, EndlessSequencesAreDroppedNotHoarded) {
  // A run of parameter bytes with no final byte, and a subnegotiation with
  // no end, must not swallow everything typed after them.
  std::string csi = "\x1b[" + std::string(100, '1') + "y";
  EXPECT_EQ(decode({csi}).back(), 'y');
  KeyDecoder d;
  d.feed(b({255, 250}) + std::string(600, 'z'));
  int key = 0;
  EXPECT_EQ(d.next(key), KeyDecoder::Step::empty);
  d.feed("q");
  ASSERT_EQ(d.next(key), KeyDecoder::Step::key);
  EXPECT_EQ(key, 'q');
}

// The door's code page 437 text as the sysop's terminal gets it: letters
// as UTF-8 or as they are, and never a byte the terminal acts on.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>

#include "store/text.h"

namespace {

TEST(TerminalText, EachKindOfByteInEachForm) {
  struct Case {
    std::string in;
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"alice 12\n", "alice 12\n", "alice 12\n"},
      {"\x1b[2J\x07\r\t\x7f", "?[2J????", "?[2J????"},
      {std::string("a\0b", 3), "a?b", "a?b"},
      // 0x9B: CSI on a console outside UTF-8 mode, the cent sign in 437.
      {"5\x9b", "5\u00a2", "5?"},
      {"\x80\x9f", "\u00c7\u0192", "??"},
      {"\xa0\xb3\xe1\xfe", "\u00e1\u2502\u00df\u25a0", "\xa0\xb3\xe1\xfe"},
      {"\xff", "\u00a0", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal_text(c.in, true), c.utf8) << c.in;
    EXPECT_EQ(terminal_text(c.in, false), c.bytes) << c.in;
  }
}

// Every one of the 256 bytes: under UTF-8 a distinct printable character
// (no C1 control from U+0080 to U+009F), otherwise no control byte at all.
TEST(TerminalText, NoByteComesOutAsAControl) {
  std::set<std::string> characters;
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    const std::string shown = terminal_text(std::string(1, static_cast<char>(b)), true);
    characters.insert(shown);
    if (b >= 0x80) {
      ASSERT_GE(shown.size(), 2u) << b;
      const auto lead = static_cast<unsigned char>(shown[0]);
      EXPECT_FALSE(lead == 0xC2 && static_cast<unsigned char>(shown[1]) < 0xA0) << b;
    }
    const auto raw = static_cast<unsigned char>(terminal_text(std::string(1, static_cast<char>(b)), false)[0]);
    EXPECT_FALSE(raw < 0x20 || raw == 0x7F || (raw >= 0x80 && raw < 0xA0) || raw == 0xFF) << b;
  }
  EXPECT_EQ(characters.size(), 0x100u - 0x20u - 1u);
}

TEST(TerminalText, StreamShowsWhatIsWrittenThroughIt) {
  std::ostringstream sink;
  TerminalTextBuffer buffer(sink.rdbuf(), true);
  std::ostream out(&buffer);
  out << "name \x1b]52;c;x\x07" << ' ' << '\x9b' << 42 << std::string("\x1b", 1) << "\n";
  EXPECT_EQ(sink.str(), "name ?]52;c;x? \u00a242?\n");
}

TEST(TerminalText, JsonFormKeepsControlsForJsonToEscape) {
  EXPECT_EQ(utf8_from_cp437("\x1b" "a\x9b\x7f"), "\x1b" "a\u00a2\x7f");
}

}  // namespace

/*
 * Checks that text files come back through next() as pieces with CR LF turned into LF, and that
 * keep_last() can first narrow the reading to the end of the file. A fixture helper joins the
 * pieces for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text_file.h"
#include "support/door_test.h"

namespace {

class TextFileTest : public DoorTest {
 protected:
  // Everything the file gives, piece by piece.
  static std::string all_of(files::TextFile& f) {
    std::string out;
    // An empty piece is the only end mark, so reading stops at the first one.
    for (std::string_view piece = f.next(); !piece.empty(); piece = f.next()) out += piece;
    return out;
  }
};

}  // namespace

TEST_F(TextFileTest, ReadsInTextModeAPieceAtATime) {
  std::string raw, text;
  for (int i = 0; i < 5000; ++i) {  // about 50 KB: many pieces, CR LF split between them
    raw += "line " + std::to_string(i) + "\r\n";
    text += "line " + std::to_string(i) + "\n";
  }
  // Literals are split after \x1a and \xff because a following a, f or b would be read as another
  // hex digit.
  const struct {
    const char* what;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"CR LF lines", raw, text},
      {"a Ctrl-Z ends the text", "ab\r\ncd\x1a" "after", "ab\ncd"},
      {"a byte 255 is a character", "a\xff" "b", "a\xff" "b"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    write_file("T.TXT", c.bytes);
    files::TextFile f;
    ASSERT_TRUE(f.open("t.txt")) << c.what;
    const std::string first(f.next());
    EXPECT_LE(first.size(), files::TextFile::kPiece) << c.what;
    const std::string rest = all_of(f);
    EXPECT_EQ(first + rest, c.expected) << c.what;
  }
  files::TextFile none;
  // Starts non-empty, so the check below proves that open() cleared it for a missing file.
  std::string why = "x";
  EXPECT_FALSE(none.open("none.txt", &why));
  EXPECT_EQ(why, "");
}

TEST_F(TextFileTest, KeepsOnlyTheLastBytesFromAWholeLine) {
  write_file("H.TXT", "first line\r\nsecond line\r\nthird line\r\n");
  // keep counts raw bytes, CR included: the lines take 12, 13 and 12. Keeping 20 of 37 starts at
  // offset 17, inside the second line, so output begins at offset 25.
  const struct {
    std::int64_t keep;
    bool cut;
    const char* expected;
  } cases[] = {
      {1000, false, "first line\nsecond line\nthird line\n"},
      {37, false, "first line\nsecond line\nthird line\n"},  // the whole file is 37 bytes
      {36, true, "second line\nthird line\n"},
      {20, true, "third line\n"},                          // the cut falls inside "second line"
      {25, true, "second line\nthird line\n"},             // just at its start
      {3, true, ""},                                       // inside the last line: nothing whole
  };
  for (const auto& c : cases) {
    files::TextFile f;
    ASSERT_TRUE(f.open("H.TXT"));
    EXPECT_EQ(f.keep_last(c.keep), c.cut) << c.keep;
    EXPECT_EQ(all_of(f), c.expected) << c.keep;
  }
}

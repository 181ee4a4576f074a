// The shipped sample art: within the buffers' limits, letter tiles of the
// right shape, and a board background whose squares sit exactly where the
// game screen draws its letters, every premium square marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/art.h"
#include "store/record.h"
#include "support/ansi_screen.h"
#include "support/door_test.h"

namespace {


std::string shipped(const std::string& name) {
  auto text = files::read_text(data_path(name));
  EXPECT_TRUE(text.has_value()) << name;
  return text.value_or("");
}

// A blank shows only its background: its foreground colour is invisible.
ScreenCell seen(const ScreenCell& c) {
  if (c.ch != ' ') return c;
  ScreenCell blank{};
  blank.bg = c.bg;
  return blank;
}

// What one board square looks like: its two characters and their colours.
struct Look {
  ScreenCell left, right;
  bool operator<(const Look& o) const {
    auto key = [](const ScreenCell& c) { return std::tuple(c.ch, c.fg, c.bg, c.bold, c.blink); };
    return std::tuple(key(left), key(right)) < std::tuple(key(o.left), key(o.right));
  }
  bool operator==(const Look& o) const { return left == o.left && right == o.right; }
};

std::string describe(const Look& l) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "'%c%c' fg %d bg %d bold %d", l.left.ch, l.right.ch, l.right.fg, l.right.bg,
                l.right.bold);
  return buf;
}

class DataArtTest : public DoorTest {
 protected:
  // A screen full of leftovers, so only what the art itself draws or clears
  // counts.
  AnsiScreen dirty_screen() {
    AnsiScreen s;
    std::string junk;
    for (int i = 0; i < 25 * 80; ++i) junk.push_back('#');
    s.feed("\x1b[1;1H\x1b[1;37;44m" + junk.substr(0, 25 * 80 - 1) + "\x1b[0m\x1b[1;1H");
    return s;
  }
  // The bytes the caller receives when a buffer is sent.
  std::string sent(const std::string& buffer) {
    send_raw(v.screen, buffer);
    return take_output();
  }
};

}  // namespace

TEST_F(DataArtTest, LetterTilesAreSevenColumnsWideAndAtMostFiveLines) {
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string name = std::string(1, c) + ".ans";
    SCOPED_TRACE(name);
    std::string text = shipped(name);
    EXPECT_LE(text.size(), 199u);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // Lines without their escape sequences: each exactly 7 columns.
    std::vector<int> widths(1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned char b = static_cast<unsigned char>(text[i]);
      if (b == 27) {
        ASSERT_LT(i + 1, text.size());
        ASSERT_EQ(text[i + 1], '[');
        i += 2;
        while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7e)) ++i;
      } else if (b == '\n') {
        widths.push_back(0);
      } else {
        ASSERT_GE(b, 32) << "control byte " << int(b);
        ++widths.back();
      }
    }
    if (widths.back() == 0 && widths.size() > 1) widths.pop_back();
    EXPECT_LE(widths.size(), 5u);
    for (int w : widths) EXPECT_EQ(w, 7);

    // Drawn at a spot, the tile stays inside its 7 x 5 cells, shows
    // something, and leaves the door's default colour behind.
    AnsiScreen screen;
    send_raw(v.screen, "\x1b[10;20H");
    std::copy(text.begin(), text.end(), v.screen.art.letter_glyphs[c - 'a']);
    v.screen.art.letter_glyphs[c - 'a'][text.size()] = '\0';
    draw_glyph(v.screen, static_cast<char>(c - 'a' + 'A'));
    screen.feed(take_output());
    EXPECT_TRUE(screen.blank(1, 1, 80, 9));
    EXPECT_TRUE(screen.blank(1, 15, 80, 25));
    EXPECT_TRUE(screen.blank(1, 10, 19, 14));
    EXPECT_TRUE(screen.blank(27, 10, 80, 14));
    EXPECT_FALSE(screen.blank(20, 10, 26, 14));
    EXPECT_EQ(screen.pen().bg, 0);
    EXPECT_EQ(screen.pen().blink, false);
  }
}

TEST_F(DataArtTest, TitleFitsItsBufferClearsTheScreenAndLeavesRowTwentyOnFree) {
  std::string title = shipped("title.ans");
  EXPECT_LE(title.size(), 739u);
  AnsiScreen screen = dirty_screen();
  screen.feed(sent(title));
  EXPECT_TRUE(screen.blank(1, 20, 80, 25));
  EXPECT_FALSE(screen.blank(1, 1, 80, 19));
  EXPECT_NE(screen.row_text(1) + screen.row_text(2), std::string(160, '#'));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.row_text(row).find('#'), std::string::npos) << row;
}

TEST_F(DataArtTest, BoardBackgroundMarksEveryPremiumSquareOnItsSquare) {
  std::string board = shipped("scramble.ans");
  EXPECT_LE(board.size(), 2660u);
  AnsiScreen screen = dirty_screen();
  screen.feed(sent(board));

  // Every square of one kind looks the same, the kinds all look different,
  // and the centre has a mark of its own.
  std::map<char, std::set<Look>> looks;
  Look centre{};
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      Look look{seen(screen.at(2 + 2 * c, 4 + r)), seen(screen.at(3 + 2 * c, 4 + r))};
      if (r == 7 && c == 7) {
        centre = look;
      } else {
        looks[kNewBoard[r * 15 + c]].insert(look);
      }
    }
  }
  ASSERT_EQ(looks.size(), 5u);
  std::set<Look> kinds;
  for (const auto& [kind, set] : looks) {
    ASSERT_EQ(set.size(), 1u) << "squares of kind " << kind << " differ";
    kinds.insert(*set.begin());
  }
  kinds.insert(centre);
  EXPECT_EQ(kinds.size(), 6u) << "two kinds of square look alike";
  // A plain square is not blank-on-black only by accident of the clearing:
  // the board is drawn, so every square shows something.
  for (const auto& [kind, set] : looks) {
    const Look& l = *set.begin();
    EXPECT_TRUE(l.left.ch != ' ' || l.right.ch != ' ' || l.right.bg != 0) << kind;
  }

  // The legend shows each premium mark outside the board.
  auto shown_outside_board = [&](const Look& l) {
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col < 80; ++col) {
        bool on_board = row >= 4 && row <= 18 && col >= 2 && col <= 31;
        if (!on_board && seen(screen.at(col, row)) == l.left && seen(screen.at(col + 1, row)) == l.right) return true;
      }
    }
    return false;
  };
  for (char kind : {'2', '3', '4', '5'}) EXPECT_TRUE(shown_outside_board(*looks[kind].begin())) << kind;
  EXPECT_TRUE(shown_outside_board(centre)) << describe(centre);

  // Column letters above or below, row numbers beside.
  for (int c = 0; c < 15; ++c) {
    char letter = static_cast<char>('A' + c);
    EXPECT_TRUE(screen.at(3 + 2 * c, 3).ch == letter || screen.at(3 + 2 * c, 19).ch == letter) << letter;
  }
  for (int r = 0; r < 15; ++r) {
    std::string side = screen.row_text(4 + r, 32, 36);
    EXPECT_NE(side.find(std::to_string(r + 1)), std::string::npos) << side;
  }

  // The areas other screens draw over without erasing are blank, and
  // nothing of the old screen is left.
  EXPECT_TRUE(screen.blank(1, 1, 80, 1)) << "prompt row";
  EXPECT_TRUE(screen.blank(52, 3, 80, 14)) << "player panels";
  EXPECT_TRUE(screen.blank(39, 16, 80, 18)) << "turn menu";
  EXPECT_TRUE(screen.blank(1, 20, 80, 25)) << "rack";
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.row_text(row).find('#'), std::string::npos) << row;
}

TEST_F(DataArtTest, ShippedArtLoadsWholeWithoutANote) {
  for (char c = 'a'; c <= 'z'; ++c) copy_data_file(std::string(1, c) + ".ans");
  copy_data_file("title.ans");
  copy_data_file("scramble.ans");
  load_art_files(v.screen.art);
  EXPECT_TRUE(console.notes().empty());
  EXPECT_EQ(std::string(v.screen.art.board_screen), shipped("scramble.ans"));
  EXPECT_EQ(std::string(v.screen.art.title_screen), shipped("title.ans"));
  EXPECT_EQ(std::string(v.screen.art.letter_glyphs[25]), shipped("z.ans"));
}

TEST_F(DataArtTest, HelpTextFitsTheCallersScreen) {
  std::string help = shipped("help.txt");
  EXPECT_GT(help.size(), 2000u);
  std::size_t start = 0;
  int line = 1;
  while (start < help.size()) {
    std::size_t end = help.find('\n', start);
    if (end == std::string::npos) end = help.size();
    EXPECT_LE(end - start, 79u) << "line " << line;
    start = end + 1;
    ++line;
  }
}

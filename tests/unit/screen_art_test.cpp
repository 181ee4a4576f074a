/*
 * Checks how art files are cut to fit their buffers and how glyphs, the sysop's status box, the
 * splash and the help pages are drawn. Some tests compare the raw bytes sent; others replay them
 * through an AnsiScreen, which follows the cursor and keeps the cells, and look at the resulting
 * picture. Tests with their own key script point v.screen.term at a local terminal, because the
 * number of keys left over is part of what they check.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/ansi.h"
#include "screen/art.h"
#include "screen/splash.h"
#include "screen/status_box.h"
#include "support/ansi_screen.h"
#include "support/door_test.h"

namespace {

// What draw_glyph sends for a line feed in a glyph: one row down and seven columns back, the width
// of a letter.
const std::string kDownLeft = "\x1b[1B\x1b[7D";

class ArtTest : public DoorTest {
 protected:
  // Every art file present with a one-byte picture, so a test can swap one.
  void write_all_art() {
    for (char c = 'a'; c <= 'z'; ++c) write_file(std::string(1, c) + ".ans", std::string(1, c));
    write_file("title.ans", "T");
    write_file("scramble.ans", "S");
  }
  // Expects an upper-case letter and fewer than 200 bytes. The buffer is zeroed first, so a
  // shorter glyph leaves no tail of a longer one and stays zero-terminated.
  void set_glyph(char letter, const std::string& bytes) {
    std::memset(v.screen.art.letter_glyphs[letter - 'A'], 0, 200);
    std::memcpy(v.screen.art.letter_glyphs[letter - 'A'], bytes.data(), bytes.size());
  }
};

}  // namespace

TEST_F(ArtTest, LoadReadsTextModeAndCutsToTheBuffers) {
  struct Case {
    const char* name;
    std::string file;
    std::string loaded;
  };
  const std::string long_title(800, 't');
  std::string long_board(3000, 'b');
  long_board[10] = '\r';  // dropped before the limit is counted
  const std::string long_glyph(250, 'g');
  // CR is dropped, Ctrl-Z ends the text, and what is left is cut one short of the buffer to keep
  // room for the closing zero. The board case shows the order: had the CR at index 10 counted
  // towards the limit, only 2659 letters would load, not 2660.
  const Case cases[] = {
      {"a.ans", "ab\r\ncd\r\n", "ab\ncd\n"},
      {"b.ans", "ab\ncd\n", "ab\ncd\n"},
      {"title.ans", "shown\x1a hidden description", "shown"},
      {"title.ans", long_title, long_title.substr(0, 739)},
      {"scramble.ans", long_board, std::string(2660, 'b')},
      {"c.ans", long_glyph, long_glyph.substr(0, 199)},
      {"d.ans", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + visible(c.file.substr(0, 20)));
    // Rewriting the whole set each time undoes the picture swapped in by the case before.
    write_all_art();
    write_file(c.name, c.file);
    v.reset();
    load_art_files(v.screen.art);
    // A letter file is found by its first character, so c.ans lands in letter_glyphs[2].
    const char* buffer = c.name == std::string("title.ans")      ? v.screen.art.title_screen
                         : c.name == std::string("scramble.ans") ? v.screen.art.board_screen
                                                                 : v.screen.art.letter_glyphs[c.name[0] - 'a'];
    EXPECT_EQ(std::string(buffer), c.loaded);
  }
  EXPECT_TRUE(console.notes().empty());
}

TEST_F(ArtTest, LoadFindsUpperCaseNamesFromDos) {
  write_all_art();
  // With the lower-case file gone, only the upper-case name can supply the picture.
  std::remove((dir + "/q.ans").c_str());
  write_file("Q.ANS", "qq");
  load_art_files(v.screen.art);
  EXPECT_STREQ(v.screen.art.letter_glyphs['Q' - 'A'], "qq");
}

TEST_F(ArtTest, MissingArtFileGivesAnEmptyPictureAndTellsTheSysop) {
  write_all_art();
  std::remove((dir + "/k.ans").c_str());
  std::remove((dir + "/scramble.ans").c_str());
  const std::vector<std::string> problems = load_art_files(v.screen.art);
  EXPECT_STREQ(v.screen.art.letter_glyphs['K' - 'A'], "");
  EXPECT_STREQ(v.screen.art.board_screen, "");
  EXPECT_STREQ(v.screen.art.letter_glyphs['L' - 'A'], "l");
  EXPECT_STREQ(v.screen.art.title_screen, "T");
  // There is one problem for each missing file, with letters reported before the board. The
  // neighbouring L glyph and the title still load, so a gap does not stop the files after it.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("k.ans"), std::string::npos);
  EXPECT_NE(problems[1].find("scramble.ans"), std::string::npos);
  EXPECT_EQ(take_output(), "");  // the caller sees nothing of it
}

TEST_F(ArtTest, GlyphTurnsLineEndsIntoRelativeMovesAndPassesTheRest) {
  // Both line feeds become the relative move, even the last one with nothing after it, while the
  // colour code and the block characters go through untouched. Relative moves let the same glyph
  // be drawn at any position.
  set_glyph('B', "\x1b[41m\xdb\xdb\n12\n");
  draw_glyph(v.screen, 'B');
  EXPECT_EQ(visible(take_output()), visible("\x1b[41m\xdb\xdb" + kDownLeft + "12" + kDownLeft));
  // Only A to Z have glyphs. The bracket is the character right after Z and so tests the upper
  // edge; '0' is what a rack holds in an empty position.
  for (char nothing : {'0', 'a', ' ', '['}) {
    draw_glyph(v.screen, nothing);
    EXPECT_EQ(take_output(), "") << nothing;
  }
}

TEST_F(ArtTest, GlyphOfThreeLinesLeavesTheCursorThreeRowsDownAtItsLeftEdge) {
  set_glyph('C', "1234567\n1234567\n1234567\n");
  send_raw(v.screen, "\x1b[5;20H");
  draw_glyph(v.screen, 'C');
  AnsiScreen screen;
  screen.feed(take_output());
  // Each line runs from column 20 to 27 and is pulled back seven, so after three lines the cursor
  // is at row 5 + 3 = 8, column 20.
  EXPECT_EQ(screen.row(), 8);
  EXPECT_EQ(screen.column(), 20);
  EXPECT_EQ(screen.row_text(7, 20, 26), "1234567");
}

TEST_F(ArtTest, StatusBoxShowsCallerPortAndSpeedInsideAnIntactFrame) {
  struct Case {
    char kind;
    const char* name;
    const char* port;
    const char* speed;
    std::string name_shown;
    std::string port_shown;
  };
  // With kind D the port is shown as the drop file gives it; with W and P a bare number gets
  // "Comm" in front, so "2" shows as "Comm2". The first name has 26 characters and is cut to the
  // 19 that fit in the frame. Kind 0 leaves the box empty.
  const Case cases[] = {
      {'D', "Abcdefghij Klmnopqrs Tuvwx", "COM1:", "38400", "Abcdefghij Klmnopqr", "COM1:"},
      {'W', "Ann Smith", "1", "2400", "Ann Smith", "Comm1"},
      {'P', "Bo", "2", "14400", "Bo", "Comm2"},
      {0, "", "", "", "", ""},
  };
  const std::string top = "\xc9" + std::string(20, '\xcd') + "\xbb";
  const std::string bottom = "\xc8" + std::string(20, '\xcd') + "\xbc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new console for each case, so text from a longer name cannot linger in the box and hide a
    // missing blank.
    LocalConsole fresh;
    v.console = &fresh;
    v.drop_kind = c.kind;
    std::strcpy(v.caller.name, c.name);
    std::strcpy(v.caller.port, c.port);
    std::strcpy(v.caller.speed, c.speed);
    show_status_box(*v.console, v.caller, v.drop_kind);
    // The box is 22 columns wide: index 57 in the row text is screen column 58, and the right edge
    // stands at column 79.
    EXPECT_EQ(fresh.row_text(20).substr(57, 22), top);
    EXPECT_EQ(fresh.row_text(23).substr(57, 22), bottom);
    // The text starts at column 60, after the frame and one blank. Padding the port to 10
    // characters therefore puts the speed at 60 + 10 = 70.
    std::string inner1 = c.name_shown;
    inner1.resize(20, ' ');
    std::string inner2 = c.port_shown;
    inner2.resize(10, ' ');  // the speed stands at column 70
    inner2 += c.speed;
    inner2.resize(20, ' ');
    EXPECT_EQ(fresh.row_text(21).substr(57, 22), "\xba " + inner1.substr(0, 19) + "\xba");
    EXPECT_EQ(fresh.row_text(22).substr(57, 22), "\xba " + inner2.substr(0, 19) + "\xba");
    EXPECT_EQ(fresh.color_at(58, 20), 1);
    EXPECT_EQ(fresh.color_at(79, 21), 1);
    if (!c.name_shown.empty()) {
      EXPECT_EQ(fresh.color_at(60, 21), 3);
    }
    // The rows just above and below the box must stay blank, which catches a frame drawn one row
    // off.
    EXPECT_EQ(fresh.row_text(19), std::string(80, ' '));
    EXPECT_EQ(fresh.row_text(24), std::string(80, ' '));
  }
  // The local console ends with each pass, so the pointer must go back to the fixture's own before
  // it is used again.
  v.console = &console;
  EXPECT_EQ(take_output(), "");  // never on the caller's line
}

// A caller who presses the key only after a few flicker cycles.
class LateCaller : public ScriptedTerminal {
 public:
  LateCaller(std::string_view keys, int idle_polls) : ScriptedTerminal(keys), idle_polls_(idle_polls) {}
  // Each poll uses up one idle count and reports no key; once the count has run out, the scripted
  // terminal answers. With 2, the first two polls fail and the third sees the key.
  bool key_waiting() override { return idle_polls_-- > 0 ? false : ScriptedTerminal::key_waiting(); }

 private:
  int idle_polls_;
};

TEST_F(ArtTest, SplashDrawsBothWordsAndFlickersAFullCycleBeforeTakingTheKey) {
  // Two-row test glyphs: the letter seven times on each row.
  for (char c = 'A'; c <= 'Z'; ++c) set_glyph(c, std::string(7, c) + "\n" + std::string(7, c));
  keys("xy");  // a key already waiting before the splash starts
  play_splash(v.screen);
  EXPECT_EQ(term.keys_left(), 1u);  // exactly one key consumed
  EXPECT_EQ(term.slept_ms(), 800);

  std::string out = take_output();
  ASSERT_EQ(out.rfind(ANSI_CLS, 0), 0u);
  // The square at row 11, column 37 is also drawn in the opening picture, so the search starts
  // from the last horizontal letter at column 53. The next move to the crossing is then the start
  // of the flicker.
  std::size_t flicker = out.find("\x1b[11;37H", out.find("\x1b[11;53H"));
  ASSERT_NE(flicker, std::string::npos);
  AnsiScreen screen;
  screen.feed(out.substr(0, flicker));
  std::string down, across;
  // The vertical word stands at column 37, five rows apart; the horizontal one on row 11, eight
  // columns apart. Each test glyph repeats its letter, so one cell is enough to tell which letter
  // was drawn.
  for (int row : {1, 6, 11, 16, 21}) down.push_back(static_cast<char>(screen.at(37, row).ch));
  for (int col : {21, 29, 37, 45, 53}) across.push_back(static_cast<char>(screen.at(col, 11).ch));
  for (int row : {1, 6, 11, 16, 21}) EXPECT_EQ(screen.row_text(row + 1, 37, 43), std::string(7, screen.at(37, row).ch));
  for (int col : {21, 29, 37, 45, 53}) EXPECT_EQ(screen.row_text(12, col, col + 6), std::string(7, screen.at(col, 11).ch));
  EXPECT_EQ(down[2], across[2]);  // the horizontal word was drawn over the crossing

  // One full cycle: the vertical word's third letter, then the horizontal
  // word's, each followed by the cursor sent home.
  std::string cycle = out.substr(flicker);
  ASSERT_GE(cycle.size(), 9u);
  // The cursor move to 11;37 is eight bytes long, so index 8 is the first byte of the glyph. The
  // vertical word's third letter has to be read here because the horizontal word covers it in the
  // opening picture.
  char vertical_third = cycle[8];
  down[2] = vertical_third;
  // If the two words had the same letter at the crossing, the flicker would show no change.
  EXPECT_NE(vertical_third, across[2]);
  auto glyph = [&](char c) { return std::string(7, c) + kDownLeft + std::string(7, c); };
  EXPECT_EQ(visible(cycle), visible("\x1b[11;37H" + glyph(vertical_third) + "\x1b[1;1H" + "\x1b[11;37H" +
                                    glyph(across[2]) + "\x1b[1;1H"));
  for (const std::string& word : {down, across}) {
    SCOPED_TRACE(word);
    for (char c : word) EXPECT_NE(std::string("VORMELIN").find(c), std::string::npos);
  }
}

TEST_F(ArtTest, SplashKeepsFlickeringUntilAKeyArrives) {
  LateCaller late("k", 2);
  v.screen.term = &late;
  play_splash(v.screen);
  // The key is polled once after each 800 ms cycle: two idle cycles, then the one after which the
  // key is seen.
  EXPECT_EQ(late.slept_ms(), 3 * 800);
  EXPECT_EQ(late.keys_left(), 0u);
}

// A cursor key is one key press: its second code ('Q' for Page Down, 'H'
// for Up) must not be left behind for the main menu, where it would quit or
// open the help.
TEST_F(ArtTest, ExtendedKeyIsTakenWholeBySplashAndHelp) {
  // The lengths are given because the first byte is zero, and a plain C string would end there and
  // come out empty.
  for (const std::string& key : {std::string("\0Q", 2), std::string("\0H", 2)}) {
    ScriptedTerminal splash(key + "z");
    v.screen.term = &splash;
    play_splash(v.screen);
    EXPECT_EQ(splash.keys_left(), 1u) << "splash";

    write_file("help.txt", "a\n");
    ScriptedTerminal end(key + "z");
    v.screen.term = &end;
    show_help(v.screen);
    EXPECT_EQ(end.keys_left(), 1u) << "help, last key";

    std::string page;
    for (int i = 0; i < 30; ++i) page += "line\n";
    write_file("help.txt", page);
    ScriptedTerminal more(key + "xz");
    v.screen.term = &more;
    show_help(v.screen);
    // The key at the page prompt goes on to the next page; one more key ends.
    EXPECT_EQ(more.keys_left(), 1u) << "help, page prompt";
  }
}

TEST_F(ArtTest, HelpPagesTwentyThreeLinesAtATime) {
  auto lines = [](int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  };
  // The CR after the colour goes out once a help file is open; the test for a missing file expects
  // the same start without it.
  const std::string head = std::string(ANSI_CLS) + ANSI_MAGENTA + "\r";
  const std::string more = std::string(ANSI_CYAN) + "More <Y/N>? ";
  auto crlf = [](std::string s) {
    std::string out;
    for (char c : s) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  };
  struct Case {
    const char* what;
    std::string file;
    std::string keys;
    std::string shown;
    std::size_t keys_left;
  };
  const Case cases[] = {
      {"ten lines: no prompt, one key to leave", lines(10), "xz", head + crlf(lines(10)), 1},
      {"exactly a page: prompt, then the final key", lines(23), "yxz",
       head + crlf(lines(23)) + more + "\r\n" + ANSI_MAGENTA, 1},
      {"N at the prompt leaves at once", lines(30), "Nz", head + crlf(lines(23)) + more + "\r\n", 1},
      {"second page", lines(30), " xz",
       head + crlf(lines(23)) + more + "\r\n" + ANSI_MAGENTA + crlf(lines(30).substr(lines(23).size())), 1},
      {"CR LF, byte 255 shown, Ctrl-Z ends", "a\r\n\xff" "b\r\nc\x1a" "hidden", "xz",
       head + "a\r\n\xff" "b\r\nc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("help.txt", c.file);
    ScriptedTerminal t(c.keys);
    v.screen.term = &t;
    show_help(v.screen);
    EXPECT_EQ(visible(t.output()), visible(c.shown));
    EXPECT_EQ(t.keys_left(), c.keys_left);
  }
}

TEST_F(ArtTest, HelpWithoutItsFileClearsTheScreenAndReturnsANoteForTheSysop) {
  // No key is scripted here, so without a file the help must return at once instead of waiting for
  // one.
  EXPECT_EQ(show_help(v.screen), "Help file help.txt is missing: shown as an empty screen");
  EXPECT_EQ(take_output(), std::string(ANSI_CLS) + ANSI_MAGENTA);
  write_file("help.txt", "a\n");
  ScriptedTerminal t("z");
  v.screen.term = &t;
  EXPECT_EQ(show_help(v.screen), "");
}

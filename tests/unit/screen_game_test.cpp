/*
 * Checks the bytes that draw a game: letters on the board, player panels, the rack, and the whole
 * screen built from them. Tests change the fixture's game, call store so that v.game.record holds
 * it, draw from that record and compare what went out. The board is drawn over a background
 * picture, so squares without a letter are skipped with cursor moves and never overwritten.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "visit.h"
#include "support/game_fixture.h"

namespace {

class GameScreenTest : public GameTest {};

// Fifteen squares of two columns each, then one row down and 30 columns back to the left edge of
// the board.
const std::string kEmptyRow = std::string(ANSI_RIGHT2) + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 +
                              ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 +
                              ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 +
                              ANSI_RIGHT2 + "\x1b[1B\x1b[30D";
// Home, the tile colour, then row 4, column 2, where the first square stands.
const std::string kBoardStart = "\x1b[1;1H\x1b[41;33;1m\x1b[4;2H";
// The drawing colour is dropped at the end, so what is printed next does not inherit the tile
// background.
const std::string kBoardEnd = "\x1b[1;1H\x1b[0;40m\x1b[1;33m";

std::string rows(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kEmptyRow;
  return s;
}

}  // namespace

TEST_F(GameScreenTest, EmptyBoardSendsOnlyColourAndCursorMoves) {
  store();
  show_board_letters(v.screen, v.game.record.board);
  EXPECT_EQ(visible(take_output()), visible(kBoardStart + rows(15) + kBoardEnd));
}

TEST_F(GameScreenTest, PlacedLettersShowAsSpaceAndLetterOverTheirSquares) {
  lay(game, 0, 0, 'A', "Q");       // A1, a premium square '5' before
  lay(game, 4, 7, 'A', "WORD");   // E8 to H8
  lay(game, 14, 14, 'A', "Z");     // O15
  store();
  show_board_letters(v.screen, v.game.record.board);
  // A skip is four bytes long, so substr(4) removes exactly one square from the empty row.
  std::string row1 = " Q" + kEmptyRow.substr(4);  // first square drawn, 14 skipped
  std::string c = ANSI_RIGHT2;
  // Columns A to D are skipped, E to H hold the word, and seven squares follow: 4 + 4 + 7 = 15. A
  // drawn square moves the cursor two columns just as a skip does, so the step back of 30 still
  // fits.
  std::string row8 = c + c + c + c + " W O R D" + c + c + c + c + c + c + c + "\x1b[1B\x1b[30D";
  std::string row15 = kEmptyRow.substr(0, 14 * 4) + " Z" + "\x1b[1B\x1b[30D";
  EXPECT_EQ(visible(take_output()),
            visible(kBoardStart + row1 + rows(6) + row8 + rows(6) + row15 + kBoardEnd));
}

TEST_F(GameScreenTest, PanelsOfATwoPlayerGameKeepTheirRowsAndShowNamesAsText) {
  // The percent signs would be taken as conversions if the name were ever used as a format string;
  // it has to arrive letter for letter.
  set_text(game.slots[0].name, "AL%sICE%d");
  set_text(game.slots[0].last_word, "WORD");
  game.slots[0].last_points = 16;
  game.slots[0].total_score = 16;
  game.slots[1].last_points = -3;
  game.slots[1].total_score = 120;
  // Slot i has its panel at row 3 + 3 * i, so this one starts at row 12. The free third slot sends
  // nothing, yet its rows 9 to 11 stay reserved.
  set_text(game.slots[3].name, "_none");  // names are matched case-sensitively
  store();
  show_player_panels(v.screen, v.game.record);
  EXPECT_EQ(visible(take_output()),
            visible("\x1b[1;33m"
                    "\x1b[3;52HAL%sICE%d"
                    "\x1b[4;52HLast Play: WORD"
                    "\x1b[5;52HScored: 16  Total: 16"
                    "\x1b[0;35m"
                    "\x1b[6;52HBOB"
                    "\x1b[7;52HLast Play: "
                    "\x1b[8;52HScored: -3  Total: 120"
                    "\x1b[0;32m"
                    "\x1b[12;52H_none"
                    "\x1b[13;52HLast Play: "
                    "\x1b[14;52HScored: 0  Total: 0"));
}

namespace {

// Glyphs that say which letter they are, two rows each, so a wrong letter or
// a wrong position shows in the bytes.
class RackScreenTest : public GameScreenTest {
 protected:
  RackScreenTest() {
    for (char c = 'A'; c <= 'Z'; ++c) {
      // Adding 32 turns an ASCII capital into its small letter, giving A the rows AAA and aaa.
      // copy writes no closing zero, so the glyph buffers must already be zeroed.
      std::string g = std::string(3, c) + "\n" + std::string(3, static_cast<char>(c + 32));
      g.copy(v.screen.art.letter_glyphs[c - 'A'], g.size());
    }
  }
  // The step back is seven columns even though these glyphs are three wide, because draw_glyph
  // does not measure the line.
  static std::string glyph(char c) {
    return std::string(3, c) + "\x1b[1B\x1b[7D" + std::string(3, static_cast<char>(c + 32));
  }
};

}  // namespace

TEST_F(RackScreenTest, RackPositionsStandEightColumnsApartAndGapsDrawNothing) {
  struct Case {
    const char* rack;
    std::string sent;
  } cases[] = {
      {"QUIZZES", "\x1b[20;1H" + glyph('Q') + "\x1b[20;9H" + glyph('U') + "\x1b[20;17H" +
                      glyph('I') + "\x1b[20;25H" + glyph('Z') + "\x1b[20;33H" + glyph('Z') +
                      "\x1b[20;41H" + glyph('E') + "\x1b[20;49H" + glyph('S')},
      {"A0B00C0", "\x1b[20;1H" + glyph('A') + "\x1b[20;9H" + "\x1b[20;17H" + glyph('B') +
                      "\x1b[20;25H" + "\x1b[20;33H" + "\x1b[20;41H" + glyph('C') + "\x1b[20;49H"},
      {"0000000", "\x1b[20;1H\x1b[20;9H\x1b[20;17H\x1b[20;25H\x1b[20;33H\x1b[20;41H\x1b[20;49H"},
  };
  set_text(game.slots[1].rack, "ZZZZZZZ");  // another slot's rack never shows
  for (const Case& c : cases) {
    set_text(game.slots[0].rack, c.rack);
    store();
    show_rack(v.screen, v.game.record, 1);
    EXPECT_EQ(visible(take_output()), visible(c.sent)) << c.rack;
  }
}

TEST_F(RackScreenTest, GameScreenIsBackgroundLettersPanelsRackThenTheLocalBox) {
  // A background as long as its buffer holds, so a cut shows.
  std::string background = "\x1b[2J";
  while (background.size() < sizeof v.screen.art.board_screen - 1) background += "+-";
  background.resize(sizeof v.screen.art.board_screen - 1);
  background.copy(v.screen.art.board_screen, background.size());
  lay(game, 7, 7, 'A', "HI");
  set_text(game.slots[0].rack, "AB0C000");
  set_text(game.slots[1].rack, "XYZ0000");
  set_text(v.caller.name, "ALICE");
  set_text(v.caller.port, "2");
  set_text(v.caller.speed, "14400");
  v.drop_kind = 'W';
  store();

  // The expected letters and panels are recorded from the functions themselves, so this test is
  // about their order and completeness. The two finds below make sure that the recordings are not
  // empty.
  show_board_letters(v.screen, v.game.record.board);
  std::string letters = take_output();
  show_player_panels(v.screen, v.game.record);
  std::string panels = take_output();
  EXPECT_NE(letters.find(" H I"), std::string::npos);
  EXPECT_NE(panels.find("\x1b[6;52HBOB"), std::string::npos);

  struct Case {
    int player;
    std::string rack;
  } cases[] = {
      {1, "\x1b[20;1H" + glyph('A') + "\x1b[20;9H" + glyph('B') + "\x1b[20;17H\x1b[20;25H" +
              glyph('C') + "\x1b[20;33H\x1b[20;41H\x1b[20;49H"},
      {2, "\x1b[20;1H" + glyph('X') + "\x1b[20;9H" + glyph('Y') + "\x1b[20;17H" + glyph('Z') +
              "\x1b[20;25H\x1b[20;33H\x1b[20;41H\x1b[20;49H"},
      {0, ""},  // the view of a game the caller may not move in
  };
  for (const Case& c : cases) {
    // Without this, the box left by the pass before would satisfy the checks below.
    console.clear();
    show_game_screen(v, c.player);
    EXPECT_EQ(visible(take_output()), visible(background + letters + panels + c.rack))
        << "player " << c.player;
    // The sysop's box, and nothing of it on the caller's line.
    EXPECT_EQ(console.row_text(20).substr(57, 22), "\xc9" + std::string(20, '\xcd') + "\xbb");
    EXPECT_EQ(console.row_text(21).substr(57, 22), "\xba ALICE              \xba");
    EXPECT_EQ(console.row_text(22).substr(57, 22), "\xba Comm2     14400    \xba");
    EXPECT_EQ(console.row_text(23).substr(57, 22), "\xc8" + std::string(20, '\xcd') + "\xbc");
    EXPECT_EQ(console.color_at(58, 20), 1);
    EXPECT_EQ(console.color_at(60, 21), 3);
  }
}

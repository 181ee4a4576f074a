#include <gtest/gtest.h>

#include <string>

#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "support/game_fixture.h"

namespace {

class GameScreenTest : public GameTest {};

const std::string kEmptyRow = std::string(ANSI_RIGHT2) + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 +
                              ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 +
                              ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 + ANSI_RIGHT2 +
                              ANSI_RIGHT2 + "\x1b[1B\x1b[30D";
const std::string kBoardStart = "\x1b[1;1H\x1b[41;33;1m\x1b[4;2H";
const std::string kBoardEnd = "\x1b[1;1H\x1b[0;40m\x1b[1;33m";

std::string rows(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kEmptyRow;
  return s;
}

}  // namespace

TEST_F(GameScreenTest, EmptyBoardSendsOnlyColourAndCursorMoves) {
  store();
  show_board_letters(v, v.game.board);
  EXPECT_EQ(visible(take_output()), visible(kBoardStart + rows(15) + kBoardEnd));
}

TEST_F(GameScreenTest, PlacedLettersShowAsSpaceAndLetterOverTheirSquares) {
  lay(game, 0, 0, 'A', "Q");       // A1, a premium square '5' before
  lay(game, 4, 7, 'A', "WORD");   // E8 to H8
  lay(game, 14, 14, 'A', "Z");     // O15
  store();
  show_board_letters(v, v.game.board);
  std::string row1 = " Q" + kEmptyRow.substr(4);  // first square drawn, 14 skipped
  std::string c = ANSI_RIGHT2;
  std::string row8 = c + c + c + c + " W O R D" + c + c + c + c + c + c + c + "\x1b[1B\x1b[30D";
  std::string row15 = kEmptyRow.substr(0, 14 * 4) + " Z" + "\x1b[1B\x1b[30D";
  EXPECT_EQ(visible(take_output()),
            visible(kBoardStart + row1 + rows(6) + row8 + rows(6) + row15 + kBoardEnd));
}

TEST_F(GameScreenTest, PanelsOfATwoPlayerGameKeepTheirRowsAndShowNamesAsText) {
  set_text(game.slots[0].name, "AL%sICE%d");
  set_text(game.slots[0].last_word, "WORD");
  game.slots[0].last_points = 16;
  game.slots[0].total_score = 16;
  game.slots[1].last_points = -3;
  game.slots[1].total_score = 120;
  set_text(game.slots[3].name, "_none");  // names are matched case-sensitively
  store();
  show_player_panels(v);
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

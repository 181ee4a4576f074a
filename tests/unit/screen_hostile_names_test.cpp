// Names and words read back from game and history files reach the caller's
// screen with every byte that would act on the terminal shown as '?', so a
// file written before names were filtered at the door cannot reach other
// players' terminals.
#include <gtest/gtest.h>

#include <string>

#include "endgame/results.h"
#include "endgame/view_menu.h"
#include "lobby/select.h"
#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "support/game_fixture.h"

namespace {

class HostileNamesTest : public GameTest {};

const struct {
  const char* stored;
  const char* shown;
} kNames[] = {
    {"EVIL\x1b[2J", "EVIL?[2J"},             // clears the screen
    {"\x1b]0;owned\x07", "?]0;owned?"},      // sets the window title
    {"BLINK\x1b[5m", "BLINK?[5m"},
    {"DEL\x7f" "FF\xff", "DEL?FF?"},
    {"TAB\tCR\rLF\n", "TAB?CR?LF?"},
    {"J\x9aRGEN \xc9\xcd", "J\x9aRGEN \xc9\xcd"},  // code page 437 letters and frames stay
};

}  // namespace

TEST_F(HostileNamesTest, PanelsSignUpResultsAndHistoryShowControlBytesAsQuestionMarks) {
  for (const auto& c : kNames) {
    SCOPED_TRACE(visible(c.stored));
    game = new_game_record("ALICE", 'y', 2, 4, 1, kToday);
    set_text(game.slots[1].name, c.stored);
    set_text(game.slots[1].last_word, c.stored);
    game.slots[1].vote = 'y';
    game.status = 'c';
    store();

    show_player_panels(v.screen, v.game.record);
    std::string out = take_output();
    EXPECT_NE(out.find(std::string("\x1b[6;52H") + c.shown), std::string::npos) << visible(out);
    EXPECT_NE(out.find(std::string("Last Play: ") + c.shown), std::string::npos) << visible(out);

    keys(" ");
    show_final_results(v);
    out = take_output();
    EXPECT_NE(out.find(std::string(c.shown) + " Total Score = 0"), std::string::npos) << visible(out);

    v.game.record.status = 'w';
    set_caller("CAROL");  // not signed up: declining to join writes nothing
    keys("n");
    sign_up(v);
    set_caller("ALICE");
    out = take_output();
    EXPECT_NE(out.find(std::string(ANSI_MAGENTA) + c.shown + ANSI_CYAN), std::string::npos) << visible(out);

    // A history file is text: its CRs are dropped and its line feeds end
    // lines, so the row whose name holds them is shown as lines there.
    if (std::string(c.stored).find_first_of("\r\n") != std::string::npos) continue;
    write_file("GAME001.HIS", std::string("\r\n\r\n") + c.stored + " Played WORD\r\n");
    keys(" ");
    show_history(v);
    out = take_output();
    EXPECT_NE(out.find(std::string(c.shown) + " Played WORD\r\n"), std::string::npos) << visible(out);
    if (std::string(c.stored) != c.shown) {
      EXPECT_EQ(out.find(c.stored), std::string::npos);
    }
  }
}

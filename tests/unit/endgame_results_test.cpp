/*
 * Checks the closing scores, the choice of a winner and the moment a running game becomes
 * completed. The tests fill the fixture's record, store it, queue keys and then call
 * show_final_results or ask_can_play. The net score is the stored total; the grand score is worked
 * out from it and the tiles left on the racks, where '0' marks an empty place.
 */
#include <gtest/gtest.h>

#include <string>

#include "endgame/results.h"
#include "screen/ansi.h"
#include "support/game_fixture.h"

namespace {

class ResultsTest : public GameTest {
 protected:
  // Slots 1 to n with these totals and racks; the game completed.
  void players(std::initializer_list<std::pair<int, const char*>> list) {
    // There are four names, so a list may hold at most four players; each entry takes the next
    // name and slot in order.
    const char* names[4] = {"ANN", "BEN", "CY", "DOT"};
    int k = 0;
    for (auto [total, rack] : list) {
      set_text(game.slots[k].name, names[k]);
      set_text(game.slots[k].rack, rack);
      game.slots[k].total_score = static_cast<std::int16_t>(total);
      ++k;
    }
    game.status = 'c';
    store();
  }
};

}  // namespace

TEST_F(ResultsTest, DeductionAndBonusLines) {
  // Q counts 10 and A counts 1. ANN's empty rack earns her those 11 points, 100 + 11 = 111, while
  // BEN loses them.
  players({{100, "0000000"}, {90, "Q0A0000"}});
  keys(" ");
  show_final_results(v);
  EXPECT_EQ(visible(take_output()),
            visible(std::string(ANSI_CLS) + ANSI_RED + "ANN Total Score = 100\r\nBEN Total Score = 90\r\n" +
                    ANSI_GREEN +
                    "\r\n\r\nAdding Total Sum Of Unplayed Tiles To ANN's Score \r\nFor Playing All Tiles"
                    "\r\nReducing BEN's Score For Un-Played \"" + ANSI_CYAN + "QA" + ANSI_GREEN +
                    "\" Tile(s)" + ANSI_MAGENTA + "\r\n\r\nANN Has Won The Game, With A Grand Score Of 111" +
                    "\x1b[1;1H"));
}

TEST_F(ResultsTest, Verdicts) {
  // The highest grand score wins, and only a tie for that place brings in the net scores: two
  // players on 250 below one on 260 are no tie. When nobody has an empty rack, each player just
  // loses the value of the tiles held, as D and C take 240 down to 235.
  struct Case {
    std::vector<std::pair<int, const char*>> slots;
    std::string verdict;
  } cases[] = {
      // grand 250 and 250: a tie, won on the net score by BEN
      {{{240, "0000000"}, {260, "Q000000"}}, "\x1b[1;33m\r\nA Tie Has Occured, Winner Determined By Net Score"
                                        "\x1b[0;35m\r\n\r\nBEN Has Won The Game \x1b[1;33m\x1b[1;1H"},
      // grand 235 and 235 on net 240 and 240: the net scores tie too
      {{{240, "D0C0000"}, {240, "AEIOU00"}}, "\x1b[1;33m\r\nA Tie Has Occured, Winner Determined By Net Score"
                                             "\x1b[0;35m\x1b[1;33m\r\nA Tie Has Occured With The Net Scores "
                                             "Also, Great Game!\x1b[1;1H"},
      // grand 260, 250, 260: a tie; ANN leads the net scores
      {{{261, "A000000"}, {251, "A000000"}, {261, "A000000"}},
       "\x1b[1;33m\r\nA Tie Has Occured, Winner Determined By Net Score\x1b[0;35m\x1b[1;33m\r\nA Tie Has "
       "Occured With The Net Scores Also, Great Game!\x1b[1;1H"},
      // grand 250, 250, 260: no tie
      {{{251, "A000000"}, {251, "A000000"}, {261, "A000000"}},
       "\x1b[0;35m\r\n\r\nCY Has Won The Game, With A Grand Score Of 260\x1b[1;1H"},
  };
  for (Case& c : cases) {
    // A new record keeps the preceding case's names, racks and totals out of this one.
    game = new_game_record("X", 'y', 2, 4, 1, kToday);
    const char* names[4] = {"ANN", "BEN", "CY", "DOT"};
    for (std::size_t k = 0; k < c.slots.size(); ++k) {
      set_text(game.slots[k].name, names[k]);
      set_text(game.slots[k].rack, c.slots[k].second);
      game.slots[k].total_score = static_cast<std::int16_t>(c.slots[k].first);
    }
    game.status = 'c';
    store();
    std::string before = read_file("GAME001.DAT");
    // Showing the results again must give the same verdict. If the first case saved its grand
    // scores of 250 and 250, the second showing would reach 260 and 240 and lose the tie.
    for (int twice = 0; twice < 2; ++twice) {
      keys(" ");
      show_final_results(v);
      std::string out = take_output();
      // The subtraction below is unsigned and would wrap round on output shorter than the verdict,
      // so the test stops here first.
      ASSERT_GE(out.size(), c.verdict.size());
      EXPECT_EQ(visible(out.substr(out.size() - c.verdict.size())), visible(c.verdict));
    }
    EXPECT_EQ(record_bytes(v.game.record), before);  // the stored totals never change
  }
}

TEST_F(ResultsTest, TheLastPlayerOutCompletesTheGame) {
  // Player 1 answers no each time, so the result depends on the other player alone. The two middle
  // cases sit on either side of the limit: four days away counts as out, three does not.
  struct Case {
    std::uint16_t other_day;
    char other_can_play;
    bool completed;
  } cases[] = {
      {kToday, 'N', true},      // the other said no before
      {kToday - 4, 'Y', true},  // absent for more than three days
      {kToday - 3, 'Y', false},
      {kToday, 'Y', false},
  };
  for (const Case& c : cases) {
    game.status = 'i';
    game.slots[1].played_day = c.other_day;
    game.slots[1].can_play = c.other_can_play;
    store();
    keys("N ");
    EXPECT_EQ(ask_can_play(v, 1), 'N');
    EXPECT_EQ(v.game.record.status, c.completed ? 'c' : 'i') << c.other_day;
    EXPECT_EQ(v.game.record.slots[0].can_play, 'N');
    std::string out = take_output();
    // Either kind of verdict will do, since this test is about whether the results appear and not
    // about who wins.
    EXPECT_EQ(out.find("Has Won The Game") != std::string::npos || out.find("A Tie Has") != std::string::npos,
              c.completed);
    // The notice and the results exclude each other: a game that goes on shows the first, a
    // completed one the second.
    EXPECT_EQ(out.find("Other Players Need To Take There Turn ") != std::string::npos, !c.completed);
  }
}

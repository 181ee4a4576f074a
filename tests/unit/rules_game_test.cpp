#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rules/days.h"
#include "rules/game_rules.h"
#include "store/record.h"

namespace {

constexpr std::uint16_t kToday = 34000;

// A game with these players in slots 1 to n ("" leaves a slot free) and
// their votes.
GameRecord game(std::vector<const char*> names, const char* votes = "nnnn", int min = 2, int max = 4) {
  GameRecord g = new_game_record("_NONE", 'n', static_cast<std::int16_t>(min), static_cast<std::int16_t>(max), 1,
                                 kToday);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (*names[k] != '\0') set_text(g.slots[k].name, names[k]);
    g.slots[k].vote = votes[k];
  }
  return g;
}

}  // namespace

TEST(SignUpRules, CountsPlayersVotesAndTheCallersSlot) {
  GameRecord g = game({"BOB", "", "ALICE", "ALICE"}, "ynny");
  Roll roll = count_players(g, "ALICE");
  EXPECT_EQ(roll.players, 3);
  EXPECT_EQ(roll.start_votes, 2);
  EXPECT_EQ(roll.caller_slot, 4);  // the highest slot holding the caller
  EXPECT_EQ(count_players(g, "alice").caller_slot, 0);  // names match case-sensitively
}

TEST(SignUpRules, AGameStartsWhenFullOrWhenEnoughVoteToStart) {
  const struct {
    std::vector<const char*> names;
    const char* votes;
    int min, max;
    bool starts;
  } cases[] = {
      {{"A", "B"}, "yy", 2, 4, true},
      {{"A", "B"}, "yn", 2, 4, false},
      {{"A", "B"}, "nn", 2, 2, true},  // full, whatever the votes
      {{"A", "B", "C"}, "yyn", 3, 4, false},
      {{"A", "B", "C"}, "yyy", 3, 4, true},
      {{"", "", ""}, "yyy", 2, 4, false},  // nobody left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game_starts(game(c.names, c.votes, c.min, c.max)), c.starts) << c.votes << " " << c.min << c.max;
  }
}

TEST(SignUpRules, AJoiningPlayerTakesTheLowestFreeSlot) {
  EXPECT_EQ(join_slot(game({"A"})), 2);
  EXPECT_EQ(join_slot(game({"A", "", "C"})), 2);
  EXPECT_EQ(join_slot(game({"A", "B", "C"})), 4);
  EXPECT_EQ(join_slot(game({"A", "B", "C", "D"})), 0);  // never over a player
}

TEST(TurnRules, TheHighestSlotOfTheCallerThatMayMoveTodayMoves) {
  GameRecord g = game({"ALICE", "BOB", "ALICE"});
  g.slots[0].played_day = kToday - 1;
  g.slots[2].played_day = kToday - 1;
  EXPECT_EQ(moving_slot(g, "ALICE", kToday), 3);
  g.slots[2].played_day = kToday;
  EXPECT_EQ(moving_slot(g, "ALICE", kToday), 1);
  g.slots[0].played_day = kToday;
  EXPECT_EQ(moving_slot(g, "ALICE", kToday), 0);
  EXPECT_EQ(moving_slot(g, "CAROL", kToday), 0);
  g.slots[1].played_day = 1;  // long ago
  EXPECT_EQ(moving_slot(g, "BOB", kToday), 2);
}

TEST(DayRules, ComparedByTheDaysBetweenThemAcrossTheWrapAndBackwards) {
  const struct {
    std::uint16_t day;
    std::uint16_t today;
    int back;
    bool may_move;  // as a slot's played_day
    bool stale;     // as a game's last_activity
    bool beyond;    // left alone by the clean-up, the clock looking wrong
    bool absent;    // as a slot's played_day, once the bag is empty
  } cases[] = {
      {34000, 34000, 0, false, false, false, false},
      {33999, 34000, 1, true, false, false, false},
      {33997, 34000, 3, true, false, false, false},
      {33996, 34000, 4, true, false, false, true},
      {33993, 34000, 7, true, false, false, true},
      {33992, 34000, 8, true, true, false, true},
      {33634, 34000, 366, true, true, false, true},
      {33633, 34000, 367, true, false, true, true},
      // 20 July 2079: the day number wraps from 65535 to 0.
      {65535, 0, 1, true, false, false, false},
      {65530, 2, 8, true, true, false, true},
      {65533, 1, 4, true, false, false, true},
      // A played day ahead of today: the clock was set ahead, then back.
      {34001, 34000, -1, true, false, false, false},
      {34300, 34000, -300, true, false, false, false},
      // Half the day numbers away: the past ends at 32,767 days back.
      {1233, 34000, 32767, true, false, true, true},
      {1232, 34000, -32768, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " on " + std::to_string(c.today));
    EXPECT_EQ(days_back(c.day, c.today), c.back);
    EXPECT_EQ(may_move(c.day, c.today), c.may_move);
    EXPECT_EQ(is_stale(c.day, c.today), c.stale);
    EXPECT_EQ(beyond_purge(c.day, c.today), c.beyond);
    EXPECT_EQ(absent(c.day, c.today), c.absent);
  }
}

TEST(TurnRules, AFreeSlotIsNoCallersSlot) {
  // "_NONE" marks a free slot; a caller of that name holds none of them.
  GameRecord g = game({"ALICE", "", ""});
  EXPECT_EQ(moving_slot(g, "_NONE", kToday), 0);
  EXPECT_EQ(count_players(g, "_NONE").caller_slot, 0);
  EXPECT_FALSE(holds_caller(g, 2, "_NONE"));
  EXPECT_TRUE(holds_caller(g, 1, "ALICE"));
}

TEST(TurnRules, ASeatMarkedAsARobotsIsNoCallersSeatInAGameWithMarks) {
  // A caller who calls under the name a robot sat down with (the robot
  // since renamed) gets none of the robot's seats.
  GameRecord g = game({"ALICE", "Rita Robot"});
  std::memcpy(g.slots[1].reserved2, kRobotSeat, sizeof kRobotSeat);
  EXPECT_EQ(moving_slot(g, "Rita Robot", kToday), 2) << "a game without marks reads no slot mark";
  g.reserved = kSeatsMarked;
  EXPECT_TRUE(marked_robot_seat(g, 2));
  EXPECT_EQ(moving_slot(g, "Rita Robot", kToday), 0);
  EXPECT_EQ(count_players(g, "Rita Robot").caller_slot, 0);
  EXPECT_EQ(count_players(g, "Rita Robot").players, 2);
  EXPECT_EQ(moving_slot(g, "ALICE", kToday), 1);
  mark_robot_seat(g, 2, false);
  EXPECT_EQ(moving_slot(g, "Rita Robot", kToday), 2);
}

TEST(EndRules, ASlotIsOutWhenEmptyAbsentOrDone) {
  GameRecord g = game({"A", "B"});
  g.slots[0].played_day = kToday;
  g.slots[1].played_day = kToday - 3;
  EXPECT_FALSE(slot_out(g.slots[0], kToday));
  EXPECT_FALSE(slot_out(g.slots[1], kToday));
  EXPECT_TRUE(slot_out(g.slots[2], kToday));  // no player
  EXPECT_FALSE(all_out(g, kToday));
  g.slots[0].can_play = 'N';
  g.slots[1].played_day = kToday - 4;
  EXPECT_TRUE(all_out(g, kToday));
}

TEST(FinalStanding, AdjustmentsAndVerdicts) {
  struct Case {
    std::vector<std::pair<int, const char*>> slots;  // total and rack, slots 1 to n
    std::vector<int> grand;
    bool tie;
    int net_leaders;
    int winner;  // slot named as having won: the grand winner, or the net winner on a tie
  } cases[] = {
      // Player 1 holds nothing and gets player 2's Q and A: 11 each way.
      {{{100, "0000000"}, {90, "Q0A0000"}}, {111, 79}, false, 1, 1},
      // Grand 250 and 250: a tie won on the net score by slot 2.
      {{{240, "0000000"}, {260, "Q000000"}}, {250, 250}, true, 1, 2},
      // Grand 235 and 235 on net 240 and 240: the net scores tie too.
      {{{240, "D0C0000"}, {240, "AEIOU00"}}, {235, 235}, true, 2, 0},
      {{{261, "A000000"}, {251, "A000000"}, {261, "A000000"}}, {260, 250, 260}, true, 2, 0},
      {{{251, "A000000"}, {251, "A000000"}, {261, "A000000"}}, {250, 250, 260}, false, 1, 3},
      // Two players with empty racks each get the whole sum.
      {{{10, "0000000"}, {20, "0000000"}, {30, "ZZ00000"}}, {30, 40, 10}, false, 1, 2},
  };
  for (const Case& c : cases) {
    GameRecord g = game({});
    const char* names[4] = {"ANN", "BEN", "CY", "DOT"};
    for (std::size_t k = 0; k < c.slots.size(); ++k) {
      set_text(g.slots[k].name, names[k]);
      set_text(g.slots[k].rack, c.slots[k].second);
      g.slots[k].total_score = static_cast<std::int16_t>(c.slots[k].first);
    }
    const FinalStanding s = final_standing(g);
    SCOPED_TRACE(c.slots.size() == 0 ? "" : c.slots[0].second);
    ASSERT_EQ(s.count, static_cast<int>(c.slots.size()));
    for (int i = 0; i < s.count; ++i) EXPECT_EQ(s.entries[i].grand, c.grand[i]) << i;
    EXPECT_EQ(s.tie(), c.tie);
    EXPECT_EQ(s.net_leaders, c.net_leaders);
    const int named = s.tie() ? (s.net_leaders == 1 ? s.net_winner : 0) : s.winner;
    EXPECT_EQ(named, c.winner);
  }
}

TEST(FinalStanding, SkipsFreeSlotsAndHasNoWinnerWithoutPlayers) {
  GameRecord g = game({"", "BEN"});
  g.slots[1].total_score = 5;
  FinalStanding s = final_standing(g);
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s.entries[0].slot, 2);
  EXPECT_EQ(s.winner, 2);
  EXPECT_EQ(final_standing(game({})).winner, 0);
}

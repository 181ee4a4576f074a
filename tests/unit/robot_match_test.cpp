#include <gtest/gtest.h>

#include "platform/files.h"
#include "robot/match.h"
#include "robot/word_graph.h"

// 200 seeded games for each pair on the sample English list, medium and
// weak playing its common words: each stronger robot wins at least 70 % of
// them, and the weak robot makes at most half the strong one's points per
// move. Counts, not times: the games are the same on every run.
TEST(RobotMatch, EachStrengthBeatsTheOneBelowItAndWeakScoresHalfOfStrong) {
  const auto list = files::read_all(VORMELIN_DATA_DIR "/english.dic");
  const auto common_list = files::read_all(VORMELIN_DATA_DIR "/english.dic.common");
  ASSERT_TRUE(list);
  ASSERT_TRUE(common_list);
  const WordGraph graph = build_word_graph(*list);
  const WordGraph common = build_word_graph(*common_list);
  const MatchFigures strong_medium = play_robot_match(graph, Strength::strong, Strength::medium, 200, 1, &common);
  const MatchFigures medium_weak = play_robot_match(graph, Strength::medium, Strength::weak, 200, 1, &common);
  EXPECT_GE(strong_medium.win_share(0), 0.70) << strong_medium.wins[0] << " of 200";
  EXPECT_GE(medium_weak.win_share(0), 0.70) << medium_weak.wins[0] << " of 200";
  EXPECT_LE(medium_weak.points_per_move(1), 0.5 * strong_medium.points_per_move(0));
  EXPECT_LE(medium_weak.points_per_play(1), 0.5 * strong_medium.points_per_play(0));
  // Every game reached its end by the rules.
  EXPECT_EQ(strong_medium.unfinished + medium_weak.unfinished, 0);
}

TEST(RobotMatch, AGameIsTheSameForTheSameSeedAndEndsByTheRules) {
  const WordGraph graph = build_word_graph(files::read_all(VORMELIN_DATA_DIR "/english.dic").value_or(""));
  const std::vector<Strength> players = {Strength::strong, Strength::weak, Strength::medium};
  const MatchResult a = play_robot_game(graph, players, 7);
  const MatchResult b = play_robot_game(graph, players, 7);
  ASSERT_TRUE(a.finished);
  ASSERT_EQ(a.standing.count, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a.points[k], b.points[k]);
    EXPECT_EQ(a.plays[k], b.plays[k]);
    EXPECT_EQ(a.standing.entries[k].grand, b.standing.entries[k].grand);
    // The net score is the sum of the slot's plays.
    EXPECT_EQ(a.standing.entries[k].net, a.points[k]);
  }
  EXPECT_EQ(a.days, b.days);
  // A different seed makes a different game.
  const MatchResult c = play_robot_game(graph, players, 8);
  EXPECT_TRUE(c.points[0] != a.points[0] || c.points[1] != a.points[1] || c.days != a.days);
}

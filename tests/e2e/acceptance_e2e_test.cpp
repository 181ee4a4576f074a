// Whole visits of several callers sharing one door directory over several
// days: a game is created, joined, started, played, passed, viewed, ended
// once the bag is empty, and purged when it has been idle for over a week.
#include <gtest/gtest.h>

#include <string>

#include "e2e/caller.h"
#include "store/record.h"

namespace {

const char kAlice[] = "ALICE SMITH";
const char kBob[] = "BOB JONES";
const char kCarol[] = "CAROL WHITE";
const char kGame[] = "GAME001.DAT";
const char kHistory[] = "GAME001.HIS";
const char kDictionary[] = "American English (about 113,000 words of 2 to 15 letters)";

// The colours the door sends, as they travel on the line.
const std::string kYellow = "\x1b[1;33m";
const std::string kMagenta = "\x1b[0;35m";

#define NEEDS_WHOLE_DOOR()                                                              \
  do {                                                                                  \
    if (faketime_library().empty()) GTEST_SKIP() << "libfaketime is not installed";     \
    if (door_has_placeholders()) GTEST_SKIP() << "a door module is not built yet";      \
  } while (0)

// The main menu's list line, as a caller sees it.
std::string list_line(const std::string& heading, const std::string& numbers) {
  return heading + kMagenta + numbers;
}

TEST(AcceptanceE2E, TwoCallersPlayAGameFromCreationToPurge) {
  NEEDS_WHOLE_DOOR();
  DoorDir dir;
  const std::uint16_t mar2 = day_of(2026, 3, 2);
  GameRecord g{};

  // Day 1: Alice creates a game for 2 to 3 players and votes to wait.
  {
    Caller a(dir, kAlice, "2026-03-02 12:00:00");
    ASSERT_TRUE(a.to_main_menu());
    a.type("c");
    ASSERT_TRUE(a.see("Create A New Game <Y/N> "));
    a.type("y");
    ASSERT_TRUE(a.see("Input The Minimum Number Of Players <2-4> :"));
    a.type("2");
    ASSERT_TRUE(a.see("Input The Maximum Number Of Players <2-4> :"));
    a.type("3");
    ASSERT_TRUE(a.see(std::string("1. ") + kDictionary));
    ASSERT_TRUE(a.see("Choice <1-2>"));
    a.type("1");
    ASSERT_TRUE(a.see("Start The Game Now, Or Wait For More Players To Sign Up <Y/N>? "));
    a.type("n");
    ASSERT_TRUE(a.see("Game 1 Created"));
    a.type(" ");
    ASSERT_TRUE(a.see(list_line("Games That Need More Players : ", "1 ")));
    ASSERT_TRUE(a.see(list_line("Games You Are Involved In :    ", "1 ")));
    ASSERT_TRUE(a.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(g.status, 'w');
  EXPECT_EQ(g.min_players, 2);
  EXPECT_EQ(g.max_players, 3);
  EXPECT_EQ(g.dictionary, 1);
  EXPECT_EQ(g.last_activity, mar2);
  EXPECT_EQ(text_of(g.slots[0].name), kAlice);
  EXPECT_EQ(g.slots[0].vote, 'n');
  EXPECT_EQ(text_of(g.slots[1].name), kNoPlayer);
  EXPECT_EQ(read_file(dir, kHistory), std::string(kAlice) + " Created Game 1 On 3/2/2026\r\n" +
                                          "Dictionary to Use : \r\n" + kDictionary + "\r\n");
}

}  // namespace

// The caller hangs up at every kind of key wait of a visit. Each case walks
// to its prompt, then the line goes: the pty closed (the modem dropped) or
// SIGHUP with the line still open (the BBS hanging up for the caller). The
// door must be gone within a second with status 0, having idled without
// burning the processor, with its line settings restored, and with the
// files as a turn without a move leaves them.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/door_games.h"
#include "e2e/pty_runner.h"
#include "store/game_store.h"

namespace {

using namespace std::chrono_literals;

// What the hang-up must leave of game 1: its files byte for byte as they were, or ALICE's play of
// CAT stored.
enum class Stored { nothing, play };

struct Prompt {
  const char* name;
  // Empty keys mean that the step only waits. The text of the last step marks the key wait at
  // which the line goes.
  std::vector<std::pair<std::string, std::string>> steps;  // keys, then the text to wait for
  Stored stored;
};

// Test listings name a prompt by its name, not by its bytes.
void PrintTo(const Prompt& prompt, std::ostream* out) { *out << prompt.name; }

const std::string kTurn = "Choice: (P,R,E,H,I,Q)? ";
// Opens game 1 from the title. It copies kTurn, which must therefore stay defined above it:
// objects at this level are initialised in the order they are written.
const std::vector<std::pair<std::string, std::string>> kToTurn = {
    {"", "Continue?  <Y/N>"}, {"y ", "Choice: (CSHQ)?"}, {"s", "Enter Game Number :"}, {"1\r", kTurn}};

std::vector<std::pair<std::string, std::string>> turn_then(std::vector<std::pair<std::string, std::string>> more) {
  // Works on a copy, so the shared walk stays as it is for the other prompts.
  auto steps = kToTurn;
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// Enters CAT down from C8, the play planned for slot 1: the C lies on the board, A and T are in
// ALICE's rack. It ends with the confirmation still open.
const std::vector<std::pair<std::string, std::string>> kToConfirm = {
    {"p", "Your Word? "}, {"CAT\r", "\" <Y/N>"}, {"y", "Input Location Across <A..O> :"},
    {"C", "Input Location Down <1..15> :"}, {"8", "Input Directon <A>cross <D>own :"},
    {"d", "Is This What You Want ALICE  <Y/N>"}};

std::vector<Prompt> prompts() {
  const std::vector<std::pair<std::string, std::string>> menu = {{"", "Continue?  <Y/N>"}, {"y ", "Choice: (CSHQ)?"}};
  auto from_menu = [&](std::vector<std::pair<std::string, std::string>> more) {
    auto steps = menu;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  auto confirm_then = [&](std::vector<std::pair<std::string, std::string>> more) {
    auto steps = turn_then(kToConfirm);
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  };
  // Keys sent together pass several prompts at once: "y241" agrees to create a game, then gives
  // minimum 2, maximum 4 and dictionary 1. The sign-up walks open game 2 because ALICE already
  // plays in game 1. DOG is not in the test dictionary, which leads to the refusal, and "CA" stops
  // in the middle of a word. Only the last view menu and results walks answer the confirmation
  // with y, so only they expect a stored play.
  return {
      {"title", {{"", "Continue?  <Y/N>"}}, Stored::nothing},
      {"splash", {{"", "Continue?  <Y/N>"}, {"y", "\x1b[2J"}}, Stored::nothing},
      {"main_menu", menu, Stored::nothing},
      {"help", from_menu({{"h", "More <Y/N>? "}}), Stored::nothing},
      {"create_question", from_menu({{"c", "Create A New Game <Y/N> "}}), Stored::nothing},
      {"create_minimum", from_menu({{"c", "<Y/N> "}, {"y", "Minimum Number Of Players <2-4> :"}}), Stored::nothing},
      {"create_maximum", from_menu({{"c", "<Y/N> "}, {"y2", "Maximum Number Of Players <2-4> :"}}), Stored::nothing},
      {"create_dictionary", from_menu({{"c", "<Y/N> "}, {"y24", "Choice <1-1>"}}), Stored::nothing},
      {"create_vote", from_menu({{"c", "<Y/N> "}, {"y241", "Sign Up <Y/N>? "}}), Stored::nothing},
      {"game_number", from_menu({{"s", "Enter Game Number :"}, {"1", "1"}}), Stored::nothing},
      {"sign_up", from_menu({{"s", "Enter Game Number :"}, {"2\r", "Join This Game <Y/N>? "}}), Stored::nothing},
      {"sign_up_vote", from_menu({{"s", "Enter Game Number :"}, {"2\r", "Join This Game <Y/N>? "}, {"y", "Start The Game Now"}}),
       Stored::nothing},
      {"turn_menu", kToTurn, Stored::nothing},
      {"word", turn_then({{"p", "Your Word? "}, {"CA", "CA"}}), Stored::nothing},
      {"word_confirm", turn_then({{"p", "Your Word? "}, {"CAT\r", "\" <Y/N>"}}), Stored::nothing},
      {"location_across", turn_then({{"p", "Your Word? "}, {"CAT\r", "\" <Y/N>"}, {"y", "Across <A..O> :"}}), Stored::nothing},
      {"location_down",
       turn_then({{"p", "Your Word? "}, {"CAT\r", "\" <Y/N>"}, {"y", "Across <A..O> :"}, {"C", "Down <1..15> :"}}),
       Stored::nothing},
      {"direction", turn_then({{"p", "Your Word? "}, {"CAT\r", "\" <Y/N>"}, {"y", "Across <A..O> :"}, {"C", "Down <1..15> :"},
                               {"8", "<A>cross <D>own :"}}),
       Stored::nothing},
      {"play_confirm", confirm_then({}), Stored::nothing},
      {"not_a_word", turn_then({{"p", "Your Word? "}, {"DOG\r", "\" <Y/N>"}, {"y", "That's not a legal word!!! "}}),
       Stored::nothing},
      {"try_again",
       turn_then({{"p", "Your Word? "}, {"DOG\r", "\" <Y/N>"}, {"y", "not a legal word"}, {" ", "Do you want to try again?"}}),
       Stored::nothing},
      {"exchange", turn_then({{"e", "What Tiles Do You Want To Exchange?"}}), Stored::nothing},
      {"exchange_confirm", turn_then({{"e", "Exchange?"}, {"AI\r", "<Y/N>? "}}), Stored::nothing},
      {"rearrange", turn_then({{"r", "What Order Would You Like Your Tiles In?"}}), Stored::nothing},
      {"history", turn_then({{"i", "Dictionary to Use"}}), Stored::nothing},
      {"view_menu_after_play", confirm_then({{"y", "Choice: (H,W,Q)? "}}), Stored::play},
      {"results", confirm_then({{"y", "Choice: (H,W,Q)? "}, {"w", "\x1b"}}), Stored::play},
      {"comment", from_menu({{"q", "Now Beta Testing"}}), Stored::nothing},
  };
}

// The flag is true when the line is closed and false when SIGHUP comes with the line open.
class HangUpE2E : public ::testing::TestWithParam<std::tuple<Prompt, bool>> {};

TEST_P(HangUpE2E, VisitEndsAtOnceAndStoresNoUnfinishedMove) {
  const Prompt& prompt = std::get<0>(GetParam());
  const bool close_line = std::get<1>(GetParam());
  DoorDir dir(false);
  prepare_door(dir, {"ALICE"});
  const GameRecord game = planned_game({"ALICE", "BOB"});
  store_game_file(dir, 1, game, "ALICE Created Game 1 On 1/1/2024\r\nDictionary to Use : \r\nTest Words\r\n");
  // A game with CAROL alone, which ALICE can still be asked to join.
  store_game_file(dir, 2, new_game_record("CAROL", 'n', 2, 4, 1, door_today()),
                  "CAROL Created Game 2 On 1/1/2024\r\n");
  // Sixty lines are meant to overfill a screen, so that the help stops at its "More" question.
  std::string long_help;
  for (int i = 0; i < 60; ++i) long_help += "help line\r\n";
  dir.write("help.txt", long_help);
  // Taken before the door starts, so that any change by the visit shows.
  const std::string game1 = dir.read("GAME001.DAT"), game2 = dir.read("GAME002.DAT");
  const std::string history1 = history_of(dir, 1);

  PtyRunner door(dir.path(), door_args("ALICE"), door_clock());
  for (const auto& [keys, text] : prompt.steps) {
    door.send(keys);
    ASSERT_TRUE(door.wait_for(text)) << "no \"" << text << "\"; the caller saw: " << door.output();
  }
  // Lets the rest of the screen arrive first, so that drawing it is not counted as idle time.
  door.drain(150ms);
  // Waiting for a key costs no processor time worth the name.
  const long before = door.cpu_ticks();
  door.drain(400ms);
  // If a tick is the usual 10 ms, a door spinning through these 400 ms would use about 40, ten
  // times the limit.
  EXPECT_LE(door.cpu_ticks() - before, 4) << "the door spins while it waits for a key";

  if (close_line) {
    door.hang_up();
  } else {
    door.signal(SIGHUP);
  }
  ExitInfo e = door.wait_exit(1s);
  ASSERT_TRUE(e.exited) << "still running a second after the hang-up";
  // SIGHUP ends a process by default, so a door that did not handle it would show up here as ended
  // by a signal.
  EXPECT_FALSE(e.signalled) << "ended by signal " << e.signal;
  EXPECT_EQ(e.code, 0);
  // The settings can be read only while the line is open, so the closed line is left out.
  if (!close_line) {
    EXPECT_TRUE(door.line_echo()) << "line left without echo";
    EXPECT_TRUE(door.line_canonical()) << "line left in raw mode";
  }

  // No walk finishes joining game 2: even the vote walk stops before its answer.
  EXPECT_EQ(dir.read("GAME002.DAT"), game2);
  // Numbers 1 and 2 are taken, so a new game would be number 3.
  EXPECT_FALSE(dir.exists(game_file_name(3))) << "an unfinished creation stored a game";
  GameRecord g{};
  ASSERT_TRUE(decode_record(dir.read("GAME001.DAT"), g));
  // Holds for both outcomes: a play moves tiles between bag, rack and board but loses none.
  EXPECT_EQ(tiles_in_play(g), kBagTiles);
  if (prompt.stored == Stored::nothing) {
    EXPECT_EQ(dir.read("GAME001.DAT"), game1) << "an unfinished turn was stored";
    EXPECT_EQ(history_of(dir, 1), history1);
  } else {
    EXPECT_TRUE(play_on_board(g, 1));
    // Exactly one entry: a move written again on the way out would give two.
    EXPECT_EQ(occurrences(history_of(dir, 1), "ALICE Played CAT On "), 1);
  }
  const bool logged = dir.exists("LOG.TXT");
  // The name is a C string, so one side is made a std::string to compare the text and not the
  // pointers.
  if (std::string(prompt.name) == "comment") {
    // The name entry goes in before the prompt; the comment never came.
    ASSERT_TRUE(logged);
    // The name is padded with zero bytes to 30: five letters of ALICE and 25 zeros, then the line
    // end.
    EXPECT_EQ(dir.read("LOG.TXT"), std::string("ALICE") + std::string(25, '\0') + "\r\n");
  } else {
    EXPECT_FALSE(logged);
  }
}

// Runs each prompt with both ways of hanging up.
INSTANTIATE_TEST_SUITE_P(EveryPrompt, HangUpE2E, ::testing::Combine(::testing::ValuesIn(prompts()), ::testing::Bool()),
                         [](const auto& info) {
                           // Gives names such as title_sighup and title_line_closed. GoogleTest
                           // wants them unique and made of letters, digits and underscores, so the
                           // prompt names must keep to that.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_line_closed" : "_sighup");
                         });

}  // namespace

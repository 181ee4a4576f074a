#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "platform/files.h"
#include "store/bag.h"
#include "store/game_files.h"
#include "support/door_test.h"

namespace {

std::string bytes_of(const GameRecord& r) {
  RecordBytes b = encode_record(r);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

class GameFilesTest : public DoorTest {};

}  // namespace

TEST(GameFileNames, NumbersAndHistoryNames) {
  EXPECT_EQ(game_file_name(7), "GAME007.DAT");
  EXPECT_EQ(game_file_name(12), "GAME012.DAT");
  EXPECT_EQ(history_name("GAME007.dat"), "GAME007.HIS");
  EXPECT_EQ(game_number_of("GAME045.DAT"), 45);
  EXPECT_EQ(game_number_of("GAME.DAT"), -1);
  EXPECT_EQ(game_number_of("GAMEX.DAT"), -1);
}

TEST_F(GameFilesTest, ReadsAGameFileInAnyLetterCase) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("game007.dat", bytes_of(r));
  ASSERT_EQ(read_game(v, "GAME007.dat"), GameRead::ok);
  EXPECT_EQ(text_of(v.game.slots[0].name), "ALICE");
  EXPECT_EQ(read_game(v, "GAME008.dat"), GameRead::missing);
}

TEST_F(GameFilesTest, DamagedFileIsReportedAndLeftAlone) {
  std::string bad(100, 'x');
  write_file("GAME003.DAT", bad);
  EXPECT_EQ(read_game(v, "GAME003.dat"), GameRead::damaged);
  EXPECT_EQ(read_file("GAME003.DAT"), bad);
  EXPECT_FALSE(v.game_loaded);
}

TEST_F(GameFilesTest, WriteReplacesTheRecordWholeAndAppendsHistory) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", bytes_of(r));
  write_file("GAME001.HIS", "ALICE Created\r\n");
  ASSERT_EQ(read_game(v, "GAME001.dat"), GameRead::ok);
  v.game.status = 'i';
  EXPECT_EQ(store_game(v, "GAME001.dat", "\n\nALICE Played"), StoreResult::written);
  GameRecord expect = r;
  expect.status = 'i';
  EXPECT_EQ(read_file("GAME001.DAT"), bytes_of(expect));
  EXPECT_EQ(read_file("GAME001.HIS"), "ALICE Created\r\n\r\n\r\nALICE Played");
  // A second write from the same visit checks against what it wrote.
  v.game.status = 'c';
  EXPECT_EQ(store_game(v, "GAME001.dat"), StoreResult::written);
}

TEST_F(GameFilesTest, WriteRefusesWhenAnotherNodeChangedTheGame) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", bytes_of(r));
  ASSERT_EQ(read_game(v, "GAME001.dat"), GameRead::ok);
  GameRecord other = r;
  set_text(other.slots[1].name, "BOB");
  write_file("GAME001.DAT", bytes_of(other));

  v.game.status = 'i';
  keys(" ");
  EXPECT_THROW(write_game(v, "GAME001.dat", "\n\nALICE Played"), GameChanged);
  EXPECT_EQ(read_file("GAME001.DAT"), bytes_of(other));
  EXPECT_FALSE(file_exists("GAME001.HIS"));
  EXPECT_NE(take_output().find(kGameChangedMessage), std::string::npos);
}

TEST_F(GameFilesTest, UnchangedRecordIsNotWrittenAgainAfterAnotherNodeMovedOn) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", bytes_of(r));
  ASSERT_EQ(read_game(v, "GAME001.dat"), GameRead::ok);
  v.game.status = 'i';
  ASSERT_EQ(store_game(v, "GAME001.dat"), StoreResult::written);
  GameRecord other = v.game;
  set_text(other.slots[1].name, "BOB");
  write_file("GAME001.DAT", bytes_of(other));

  // Nothing changed here since our write: no conflict, and BOB's record stays.
  EXPECT_EQ(store_game(v, "GAME001.dat"), StoreResult::written);
  EXPECT_EQ(read_file("GAME001.DAT"), bytes_of(other));
  // A real change is still refused.
  v.game.status = 'c';
  EXPECT_EQ(store_game(v, "GAME001.dat"), StoreResult::changed_elsewhere);
  EXPECT_EQ(read_file("GAME001.DAT"), bytes_of(other));
}

TEST_F(GameFilesTest, DeleteRemovesBothFilesOnlyWhenUnchanged) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME002.DAT", bytes_of(r));
  write_file("GAME002.HIS", "x");
  ASSERT_EQ(read_game(v, "GAME002.dat"), GameRead::ok);
  delete_game(v, "GAME002.dat");
  EXPECT_FALSE(file_exists("GAME002.DAT"));
  EXPECT_FALSE(file_exists("GAME002.HIS"));
}

TEST(PlatformFiles, TextModeAndSearch) {
  EXPECT_EQ(files::from_text_mode("a\r\nb\x1a" "c"), "a\nb");
  EXPECT_EQ(files::to_text_mode("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(files::from_text_mode("abcdef", 3), "abc");
}

TEST_F(GameFilesTest, FindsTheNameAsGivenThenInUpperCaseThenInAnyCase) {
  write_file("both.txt", "lower");
  write_file("BOTH.TXT", "upper");
  write_file("Mixed.Txt", "mixed");
  ASSERT_EQ(::mkdir("dir.ans", 0755), 0);  // a folder in the file's place is passed over
  write_file("DIR.ANS", "file");
  ASSERT_EQ(::mkfifo("pipe.ans", 0644), 0);  // nor is a FIFO read (or waited on)

  const struct {
    const char* asked;
    std::optional<std::string> found;
    std::optional<std::string> text;
  } cases[] = {
      {"both.txt", "both.txt", "lower"},  {"Both.txt", "BOTH.TXT", "upper"},
      {"mixed.txt", "Mixed.Txt", "mixed"}, {"dir.ans", "DIR.ANS", "file"},
      {"pipe.ans", std::nullopt, std::nullopt}, {"none.txt", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(files::find(c.asked), c.found);
    EXPECT_EQ(files::read_text(c.asked), c.text);
    EXPECT_EQ(files::read_all(c.asked), c.text);
  }
}

TEST_F(GameFilesTest, ReadsFilesLongerThanOneReadWhole) {
  std::string raw, text;
  for (int i = 0; i < 3000; ++i) {  // about 24 KB, CR LF split across reads
    std::string line = "line " + std::to_string(i);
    raw += line + "\r\n";
    text += line + "\n";
  }
  write_file("long.txt", raw + "\x1a" "after the end");
  EXPECT_EQ(files::read_text("long.txt"), text);
  EXPECT_EQ(files::read_text("long.txt", 9000), text.substr(0, 9000));
  EXPECT_EQ(files::read_all("long.txt", 10000), raw.substr(0, 10000));
  EXPECT_EQ(files::read_all("long.txt")->size(), raw.size() + 14);
  EXPECT_EQ(files::size("LONG.TXT"), static_cast<std::int64_t>(raw.size() + 14));
}

TEST_F(GameFilesTest, SearchMatchesWithoutCaseAndReturnsUpperCase) {
  write_file("game003.dat", "x");
  write_file("GAME012.DAT", "x");
  write_file("Game7.Dat", "x");
  write_file("notes.txt", "x");
  auto names = files::search("game*.dat");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GAME003.DAT", "GAME012.DAT", "GAME7.DAT"}));
}

TEST(TileBag, RandomMappingUsesTheFullRange) {
  EXPECT_EQ(random_index(0, 26), 0);
  EXPECT_EQ(random_index(32767, 26), 25);
  EXPECT_EQ(random_index(16384, 26), 13);
}

class TileBagTest : public DoorTest {
 protected:
  void use_draws(std::vector<int> values) {
    scripted = std::make_unique<ScriptedRandom>(std::move(values));
    v.random = scripted.get();
  }
  std::unique_ptr<ScriptedRandom> scripted;
};

TEST_F(TileBagTest, FillsOnlyEmptyPositionsLeftToRight) {
  v.game = new_game_record("A", 'y', 2, 4, 1, 10);
  char rack[8] = "ABC0E00";
  draw_tiles(v, rack);
  EXPECT_EQ(std::string(rack, 3), "ABC");
  EXPECT_EQ(rack[4], 'E');
  EXPECT_NE(rack[3], '0');
  EXPECT_NE(rack[5], '0');
  EXPECT_NE(rack[6], '0');
  EXPECT_EQ(tiles_in_bag(v.game), 95);
  EXPECT_EQ(v.bag_empty, 0);
}

TEST_F(TileBagTest, EmptyLettersArePickedAgainAndTheBagCanRunOut) {
  v.game = new_game_record("A", 'y', 2, 4, 1, 10);
  std::memset(v.game.bag, 0, sizeof v.game.bag);
  v.game.bag[25] = 1;  // one Z
  v.game.bag[16] = 1;  // one Q
  // 0 maps to A (empty, picked again), 32767 to Z, 20200 to Q.
  use_draws({0, 32767, 0, 20200});
  char rack[8] = "0000000";
  draw_tiles(v, rack);
  EXPECT_STREQ(rack, "ZQ00000");
  EXPECT_EQ(v.bag_empty, 1);
  EXPECT_EQ(tiles_in_bag(v.game), 0);

  char full[8] = "ABCDEFG";
  v.game.bag[0] = 3;
  draw_tiles(v, full);
  EXPECT_STREQ(full, "ABCDEFG");
  EXPECT_EQ(v.game.bag[0], 3);
  EXPECT_EQ(v.bag_empty, 0);
}

TEST_F(TileBagTest, ReturnTileTakesOnlyCapitalLetters) {
  v.game = new_game_record("A", 'y', 2, 4, 1, 10);
  return_tile(v, '0');
  return_tile(v, 'a');
  EXPECT_EQ(tiles_in_bag(v.game), 98);
  return_tile(v, 'E');
  EXPECT_EQ(v.game.bag[4], 13);
}

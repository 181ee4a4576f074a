/*
 * Exercises the game files on disk: their names, reading and checking a record, storing it with
 * its history, creating, deleting and purging games, and the file helpers beneath. Most cases
 * write record bytes, open them through CurrentGame, change game.record, call store() or remove(),
 * and read the files back. A second write_file() between open and store plays the part of another
 * node. That order matters, because a changed record is stored only if the file still holds what
 * this visit last read or wrote.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "platform/files.h"
#include "store/catalogue.h"
#include "store/game_store.h"
#include "support/door_test.h"
#include "support/records.h"

namespace {


class GameFilesTest : public DoorTest {};

}  // namespace

TEST(GameFileNames, NumbersAndHistoryNames) {
  EXPECT_EQ(game_file_name(7), "GAME007.DAT");
  EXPECT_EQ(game_file_name(12), "GAME012.DAT");
  EXPECT_EQ(history_file_name(7), "GAME007.HIS");
  // Exactly three digits from 001 to 999 make a game file, in either letter case; anything else
  // gives -1. GAME7.DAT and GAME1234.DAT fail on the digit count, GAME000.DAT on its value.
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"GAME045.DAT", 45}, {"game045.dat", 45}, {"GAME999.DAT", 999}, {"GAME000.DAT", -1},
      {"GAME.DAT", -1},    {"GAMEX.DAT", -1},   {"GAME7.DAT", -1},     {"GAME1234.DAT", -1},
      {"GAME045.HIS", -1}, {"GAMEOLD.DAT", -1}, {"FAME045.DAT", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(number_of_game_file(c.name), c.number) << c.name;
}

TEST_F(GameFilesTest, ReadsAGameFileInAnyLetterCase) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  // open() is given just the number 7, whose file name is built in upper case, so the lower-case
  // file has to be found by a search.
  write_file("game007.dat", record_bytes(r));
  CurrentGame game;
  ASSERT_EQ(game.open(7), ReadOutcome::ok);
  EXPECT_EQ(text_of(game.record.slots[0].name), "ALICE");
  EXPECT_EQ(game.number(), 7);
  // A failed open also drops the game that was loaded before, so game 7 cannot be stored by
  // mistake after game 8 was asked for.
  EXPECT_EQ(game.open(8), ReadOutcome::missing);
  EXPECT_FALSE(game.loaded());
}

TEST_F(GameFilesTest, DamagedFileIsReportedAndLeftAlone) {
  // 100 bytes are too few for a record of 568. The file must keep its bytes, so that whatever is
  // left in it can still be looked at.
  std::string bad(100, 'x');
  write_file("GAME003.DAT", bad);
  CurrentGame game;
  EXPECT_EQ(game.open(3), ReadOutcome::damaged);
  EXPECT_EQ(read_file("GAME003.DAT"), bad);
  EXPECT_FALSE(game.loaded());
}

TEST_F(GameFilesTest, ALongerFileIsReadForItsRecordAndWrittenBackWhole) {
  // A copy made with DOS COPY /A ends in a Ctrl-Z.
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  // One byte more than a record. It must neither make the file damaged nor, at store(), look like
  // a change by another node.
  write_file("GAME004.DAT", record_bytes(r) + "\x1a");
  CurrentGame game;
  ASSERT_EQ(game.open(4), ReadOutcome::ok);
  EXPECT_EQ(text_of(game.record.slots[0].name), "ALICE");
  game.record.status = 'i';
  ASSERT_EQ(game.store().outcome, StoreOutcome::stored);
  GameRecord expect = r;
  expect.status = 'i';
  // The file is replaced, not patched: the Ctrl-Z behind the record is gone.
  EXPECT_EQ(read_file("GAME004.DAT"), record_bytes(expect));
}

TEST_F(GameFilesTest, WriteReplacesTheRecordWholeAndAppendsHistory) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", record_bytes(r));
  write_file("GAME001.HIS", "ALICE Created\r\n");
  CurrentGame game;
  ASSERT_EQ(game.open(1), ReadOutcome::ok);
  game.record.status = 'i';
  EXPECT_EQ(game.store("\n\nALICE Played").outcome, StoreOutcome::stored);
  GameRecord expect = r;
  expect.status = 'i';
  EXPECT_EQ(read_file("GAME001.DAT"), record_bytes(expect));
  // The new text's two line feeds become CR LF, while the CR LF already in the file is kept and
  // not converted a second time.
  EXPECT_EQ(read_file("GAME001.HIS"), "ALICE Created\r\n\r\n\r\nALICE Played");
  // A second write from the same visit checks against what it wrote.
  game.record.status = 'c';
  // If the check still used the bytes from open(), this visit's own first write would look like
  // another node's and be refused.
  EXPECT_EQ(game.store().outcome, StoreOutcome::stored);
}

TEST_F(GameFilesTest, WriteRefusesWhenAnotherNodeChangedTheGame) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", record_bytes(r));
  // Uses the visit's own game and not a local CurrentGame, because write_game() takes v and stores
  // the game held there.
  ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
  GameRecord other = r;
  set_text(other.slots[1].name, "BOB");
  write_file("GAME001.DAT", record_bytes(other));

  v.game.record.status = 'i';
  keys(" ");
  EXPECT_THROW(write_game(v, "\n\nALICE Played"), GameChanged);
  EXPECT_EQ(read_file("GAME001.DAT"), record_bytes(other));
  // The history is not touched when the record is refused; otherwise it would tell of a move that
  // the game file does not hold.
  EXPECT_FALSE(file_exists("GAME001.HIS"));
  EXPECT_NE(take_output().find("This Game Was Changed On Another Node, Please Select It Again "), std::string::npos);
  // An ASSERT, as back() on an empty list is undefined.
  ASSERT_FALSE(console.notes().empty());
  EXPECT_NE(console.notes().back().find("GAME001.DAT"), std::string::npos);
}

TEST_F(GameFilesTest, UnchangedRecordIsNotWrittenAgainAfterAnotherNodeMovedOn) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", record_bytes(r));
  CurrentGame game;
  ASSERT_EQ(game.open(1), ReadOutcome::ok);
  game.record.status = 'i';
  ASSERT_EQ(game.store().outcome, StoreOutcome::stored);
  // Copied after the store, so it carries status 'i' too and differs from this visit's record in
  // the second name alone.
  GameRecord other = game.record;
  set_text(other.slots[1].name, "BOB");
  write_file("GAME001.DAT", record_bytes(other));

  // Nothing changed here since our write: no conflict, and BOB's record stays.
  EXPECT_EQ(game.store().outcome, StoreOutcome::stored);
  EXPECT_EQ(read_file("GAME001.DAT"), record_bytes(other));
  // A real change is still refused.
  game.record.status = 'c';
  // The two changes touch different fields, yet they are not merged: a difference anywhere in the
  // file refuses the store.
  EXPECT_EQ(game.store().outcome, StoreOutcome::changed_elsewhere);
  EXPECT_EQ(read_file("GAME001.DAT"), record_bytes(other));
}

TEST_F(GameFilesTest, DeleteRemovesBothFilesOnlyWhenUnchanged) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME002.DAT", record_bytes(r));
  write_file("GAME002.HIS", "x");
  CurrentGame game;
  ASSERT_EQ(game.open(2), ReadOutcome::ok);
  EXPECT_EQ(game.remove().outcome, StoreOutcome::stored);
  EXPECT_FALSE(file_exists("GAME002.DAT"));
  EXPECT_FALSE(file_exists("GAME002.HIS"));
  // After a delete nothing is loaded, so a later store() has no game to bring back. The same
  // object can then open another one.
  EXPECT_FALSE(game.loaded());

  write_file("GAME003.DAT", record_bytes(r));
  ASSERT_EQ(game.open(3), ReadOutcome::ok);
  GameRecord other = r;
  set_text(other.slots[1].name, "BOB");
  write_file("GAME003.DAT", record_bytes(other));
  // Deleting follows the same rule as storing: BOB joined after the open, so the file stays.
  EXPECT_EQ(game.remove().outcome, StoreOutcome::changed_elsewhere);
  EXPECT_EQ(read_file("GAME003.DAT"), record_bytes(other));
}

TEST_F(GameFilesTest, CreationTakesTheLowestFreeNumberAndStopsAtTheLimit) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME002.DAT", record_bytes(r));  // on disk, but not yet in this visit's list
  // A list of game numbers with 0 in the free places: only game 1 is listed, and GAME002.DAT is on
  // disk without being listed.
  std::int16_t in_use[25] = {1};
  CurrentGame game;
  // The text comes from a callback because the number is not known until create() has picked it.
  CreateResult made = game.create(r, in_use, 25, [](int n) { return "game " + std::to_string(n) + "\n"; });
  ASSERT_EQ(made.outcome, CreateOutcome::created);
  EXPECT_EQ(made.number, 3);  // 1 is in use, 2 was taken on disk meanwhile
  // The number met on disk is added to the caller's list, which thereby catches up with the other
  // node.
  EXPECT_TRUE(listed_in(in_use, 2));
  EXPECT_EQ(read_file("GAME003.DAT"), record_bytes(r));
  EXPECT_EQ(read_file("GAME003.HIS"), "game 3\r\n");
  EXPECT_TRUE(game.loaded());
  EXPECT_EQ(game.number(), 3);

  // The limit counts the game files on disk, under the lock.
  std::int16_t none[25] = {};
  // GAME002 and GAME003 are on disk, which reaches the limit of 2. The empty list and the free
  // number 1 do not help.
  made = game.create(r, none, 2, [](int) { return std::string(); });
  EXPECT_EQ(made.outcome, CreateOutcome::full);
  EXPECT_FALSE(file_exists("GAME001.DAT"));
}

TEST_F(GameFilesTest, PurgeDeletesOnlyWhatIsStillStaleUnderTheLock) {
  GameRecord r = new_game_record("ALICE", 'y', 2, 4, 1, 500);
  write_file("GAME001.DAT", record_bytes(r));
  write_file("GAME001.HIS", "x");
  // The record's last_activity is 500, and 500 < 400 is false, so the game stays and the record
  // just read comes back in latest. With 600 the same test holds and both files go.
  PurgeResult kept = purge_game_if(1, [](const GameRecord& g) { return g.last_activity < 400; });
  EXPECT_EQ(kept.outcome, PurgeOutcome::kept);
  EXPECT_EQ(kept.latest.last_activity, 500);
  EXPECT_TRUE(file_exists("GAME001.DAT"));
  PurgeResult gone = purge_game_if(1, [](const GameRecord& g) { return g.last_activity < 600; });
  EXPECT_EQ(gone.outcome, PurgeOutcome::deleted);
  EXPECT_FALSE(file_exists("GAME001.DAT"));
  EXPECT_FALSE(file_exists("GAME001.HIS"));
  // The condition would say yes, but with no file left to read the answer is gone and not deleted.
  EXPECT_EQ(purge_game_if(1, [](const GameRecord&) { return true; }).outcome, PurgeOutcome::gone);
}

TEST(PlatformFiles, TextModeAndSearch) {
  // CR LF becomes LF and Ctrl-Z ends the text. The literal is split because c is a hex digit and
  // would otherwise become part of the \x escape.
  EXPECT_EQ(files::from_text_mode("a\r\nb\x1a" "c"), "a\nb");
  EXPECT_EQ(files::to_text_mode("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(files::from_text_mode("abcdef", 3), "abc");
}

TEST_F(GameFilesTest, FindsTheNameAsGivenThenInUpperCaseThenInAnyCase) {
  // Needs a case-sensitive file system, where these are two files. Asking for Both.txt matches
  // neither exactly, and the upper-case name wins over other spellings.
  write_file("both.txt", "lower");
  write_file("BOTH.TXT", "upper");
  write_file("Mixed.Txt", "mixed");
  ASSERT_EQ(::mkdir("dir.ans", 0755), 0);  // a folder in the file's place is passed over
  write_file("DIR.ANS", "file");
  // Opening a FIFO to read waits until there is a writer, so the search must look at the file type
  // first or the test would hang.
  ASSERT_EQ(::mkfifo("pipe.ans", 0644), 0);  // nor is a FIFO read (or waited on)

  const struct {
    const char* asked;
    // Optional, so that a file that is not found differs from one that is empty.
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
    // The contents hold no CR and no Ctrl-Z, so the raw read and the text read must agree here.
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
  // The Ctrl-Z and the 13 characters after it are the 14 extra bytes expected below: the raw read
  // and the size count them, the text read stops before them.
  write_file("long.txt", raw + "\x1a" "after the end");
  EXPECT_EQ(files::read_text("long.txt"), text);
  // The text limit counts characters after conversion: 9000 of them take more than 9000 bytes of
  // the file, as each line end has lost its CR.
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
  // A directory gives its names in no fixed order, so they are sorted before the comparison.
  // GAME7.DAT is in the result although it is no valid game file name; the pattern alone decides
  // here.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GAME003.DAT", "GAME012.DAT", "GAME7.DAT"}));
}

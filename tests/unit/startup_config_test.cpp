/*
 * Checks how vormel.cfg is read into v.config and what the sysop is told about faults in its
 * dictionary list. Tests write the file into the door directory, call read_config and compare the
 * stored fields or the notes it returns. A missing file is the one case here that ends the visit;
 * short, empty or miscounted files still give a usable result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "startup/config.h"
#include "support/door_test.h"

class ConfigTest : public DoorTest {};

namespace {

const std::string kHead = "line 1\r\nline 2\r\nline 3\r\nline 4\r\n";

struct Entry {
  std::string file_name, description;
};
struct Case {
  const char* what;
  std::string file;
  char search_mode;
  int count;                   // the dictionaries offered: those listed
  std::vector<Entry> entries;  // the five entries, missing ones empty
};

}  // namespace

TEST_F(ConfigTest, ReadsTheFileAsWritten) {
  // The longest description that fits: 75 characters and a closing zero fill the 76-byte field.
  const std::string d75(75, 'd');
  // A name ends at the first blank, and what follows on that line is its description; otherwise
  // the next line is, even when it is empty. Names are cut to 12 characters and the rest of the
  // word is thrown away, so VERYLONGNAME.TEXT loses ".TEXT" and the description still comes from
  // the line below. The count is held between 1 and 5, and the stored count is the number of
  // entries really found.
  const std::vector<Case> cases = {
      {"two dictionaries, CR LF", kHead + "Y bisect\r\n2 lists\r\nENGLISH.TXT\r\nBig English\r\nSMALL.TXT\r\nSmall list\r\n",
       'Y', 2, {{"ENGLISH.TXT", "Big English"}, {"SMALL.TXT", "Small list"}}},
      {"LF only, lower y", kHead + "y\n1\nwords.lst\nWords\n", 'y', 1, {{"words.lst", "Words"}}},
      {"count 1 reads only the first", kHead + "N\n1\nA.TXT\nfirst\nB.TXT\nsecond\n", 'N', 1, {{"A.TXT", "first"}}},
      {"count 5 with three present", kHead + "N\n5\nA\na\nB\nb\nC\nc\n", 'N', 3, {{"A", "a"}, {"B", "b"}, {"C", "c"}}},
      {"name and description on one line", kHead + "N\n1\nWORDS.TXT English words\n", 'N', 1,
       {{"WORDS.TXT", "English words"}}},
      {"blank space and empty lines before a name", kHead + "N\n2\n\n  A.TXT\nfirst\n\n\nB.TXT\nsecond\n", 'N', 2,
       {{"A.TXT", "first"}, {"B.TXT", "second"}}},
      {"empty description", kHead + "N\n2\nA.TXT\n\nB.TXT\nsecond\n", 'N', 2, {{"A.TXT", ""}, {"B.TXT", "second"}}},
      {"description of 75 stored whole", kHead + "N\n1\nA.TXT\n" + d75 + "\n", 'N', 1, {{"A.TXT", d75}}},
      {"over-long name and description cut to fit", kHead + "N\n1\nVERYLONGNAME.TEXT\n" + d75 + "xyz\n", 'N', 1,
       {{"VERYLONGNAME", d75}}},
      {"count above 5 with one present", kHead + "N\n9\nA\na\n", 'N', 1, {{"A", "a"}}},
      {"count above 5 reads five at most", kHead + "N\n9\nA\na\nB\nb\nC\nc\nD\nd\nE\ne\nF\nf\n", 'N', 5,
       {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}}},
      {"count 0 still reads the first", kHead + "N\n0\nA\na\nB\nb\n", 'N', 1, {{"A", "a"}}},
      {"file ends after line 5", kHead + "Y\n", 'Y', 0, {}},
      {"file ends inside the head", "only\r\ntwo lines\r\n", 0, 0, {}},
      {"empty file", "", 0, 0, {}},
      // An empty line 5 must not swallow line 6.
      {"empty line 5", kHead + "\n2\nA\na\nB\nb\n", 0, 2, {{"A", "a"}, {"B", "b"}}},
      {"Ctrl-Z ends the text", kHead + "N\n2\nA\na\x1a" "B\nb\n", 'N', 1, {{"A", "a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("vormel.cfg", c.file);
    // The visit is not reset between cases, so read_config itself has to clear what the case
    // before left: after five dictionaries, the next file must leave one entry and four empty
    // ones.
    read_config(v);
    EXPECT_EQ(v.config.search_mode, c.search_mode);
    EXPECT_EQ(v.config.dictionary_count, c.count);
    for (int k = 0; k < 5; ++k) {
      Entry want = k < static_cast<int>(c.entries.size()) ? c.entries[k] : Entry{};
      const DictionaryEntry& got = v.config.dictionaries[k];
      // The whole 13-byte field is compared, zeros included, so remains of a longer earlier name
      // would show behind a shorter one.
      EXPECT_EQ(std::string(got.file_name, sizeof got.file_name), want.file_name + std::string(13 - want.file_name.size(), '\0')) << k;
      EXPECT_EQ(std::string(got.description, sizeof got.description),
                want.description + std::string(76 - want.description.size(), '\0')) << k;
    }
  }
  EXPECT_EQ(take_output(), "");
}

TEST_F(ConfigTest, FoundWhateverTheCaseOfItsName) {
  write_file("VORMEL.CFG", kHead + "Y\n1\nW.TXT\nw\n");
  read_config(v);
  EXPECT_EQ(std::string(v.config.dictionaries[0].file_name), "W.TXT");
}

TEST_F(ConfigTest, MissingFileStopsAfterOneKey) {
  keys("x");
  expect_end(EndReason::stop, [&] { read_config(v); });
  EXPECT_EQ(take_output(), "\r\nUnable to find VORMEL.CFG file");
  // The one scripted key is gone: the visit waited for it, so the caller had time to read the
  // message before the end.
  EXPECT_EQ(term.keys_left(), 0u);
}

// What the sysop is told about the dictionaries: a count line that does not
// match the list, a file that lists none, and each listed word list that is
// not in the door directory (still offered, so the fault shows to callers).
TEST_F(ConfigTest, NotesWhatTheDictionaryListLacks) {
  struct NoteCase {
    const char* what;
    std::string file;
    std::vector<std::string> word_lists;  // present in the door directory
    std::vector<std::string> notes;
  };
  // A count line above the number listed, or a 0, gives a note with both figures; 9 with two
  // listed gives "9 but 2 listed". A count of 1 gives none even when more names follow, because
  // reading stops there. A file without dictionaries gets a single note and no remark on its
  // count.
  const std::vector<NoteCase> cases = {
      {"count matches, files present", kHead + "Y\n2\nA.TXT\na\nB.TXT\nb\n", {"A.TXT", "B.TXT"}, {}},
      {"word list found in another case", kHead + "Y\n1\nwords.dic\nw\n", {"WORDS.DIC"}, {}},
      {"count 9, two listed", kHead + "Y\n9\nA.TXT\na\nB.TXT\nb\n", {"A.TXT", "B.TXT"},
       {"VORMEL.CFG: dictionary count 9 but 2 listed; 2 offered"}},
      {"count 0, one listed", kHead + "Y\n0\nA.TXT\na\n", {"A.TXT"},
       {"VORMEL.CFG: dictionary count 0 but 1 listed; 1 offered"}},
      {"count 1 with more below: only the first is listed", kHead + "Y\n1\nA.TXT\na\nB.TXT\nb\n", {"A.TXT"}, {}},
      {"second word list missing", kHead + "Y\n2\nA.TXT\na\nGONE.TXT\nb\n", {"A.TXT"},
       {"VORMEL.CFG: dictionary 2 (GONE.TXT) not found"}},
      {"count short and a list missing", kHead + "Y\n3\nA.TXT\na\n", {},
       {"VORMEL.CFG: dictionary count 3 but 1 listed; 1 offered", "VORMEL.CFG: dictionary 1 (A.TXT) not found"}},
      {"no dictionary at all", kHead + "Y\n", {}, {"VORMEL.CFG lists no dictionary"}},
      {"empty file", "", {}, {"VORMEL.CFG lists no dictionary"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Word lists from the case before must go, or a list that should be reported as missing would
    // be found.
    for (const char* name : {"A.TXT", "B.TXT", "WORDS.DIC"}) std::remove((dir + "/" + name).c_str());
    // Only the presence of the list matters here; the one word in it is filler.
    for (const auto& name : c.word_lists) write_file(name, "AA\n");
    write_file("vormel.cfg", c.file);
    // The whole list is compared, so an extra note fails as well, and the note on the count has to
    // come before those on missing word lists.
    EXPECT_EQ(read_config(v), c.notes);
  }
  EXPECT_EQ(take_output(), "");
}

#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "robot/content_hash.h"
#include "robot/word_graph.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// A scratch door directory, removed again at the end.
class WordGraphFiles : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/vormelin-graph-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::FILE* f = std::fopen(path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string read(const std::string& name) const { return files::read_all(path(name)).value_or(""); }
  // Sets the file's modification time to a fixed moment.
  void set_time(const std::string& name, long seconds) const {
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(path(name).c_str(), &times), 0);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string dir_;
};

const char* const kList = "CAT\nCATS\nDOG\nDOGS\nTO\n";

}  // namespace

TEST(WordGraph, HoldsTheListsWordsAsTheDoorsLookupReadsThem) {
  const struct {
    const char* text;
    std::vector<std::string> words;  // the graph's words, all of them
    const char* why;
  } cases[] = {
      {"AT\nCAT\n", {"AT", "CAT"}, "one word a line"},
      {"AT\r\nCAT\r\n", {"AT", "CAT"}, "CR LF line ends"},
      {"at\nCaT\n", {"AT", "CAT"}, "case folded"},
      {"AT\nCAT\x1a" "DOG\n", {"AT", "CAT"}, "a Ctrl-Z ends the text"},
      {"AT\nCAT", {"AT", "CAT"}, "no line end after the last word"},
      {"  AT \n\tCAT\t\n", {"AT", "CAT"}, "blanks around a word"},
      {"A\nAT\nABCDEFGHIJKLMNO\nABCDEFGHIJKLMNOP\n", {"ABCDEFGHIJKLMNO", "AT"},
       "one letter and sixteen are left out; fifteen is kept"},
      {"AT\nCAN'T\nCAT DOG\nCAFÉ\nC4T\n\nDOG\n", {"AT", "DOG"}, "words with other characters, empty lines"},
      {"DOG\nCAT\nAT\nCAT\n", {"AT", "CAT", "DOG"}, "a list out of order, a word twice"},
      {"", {}, "an empty list"},
  };
  for (const auto& c : cases) {
    const WordGraph graph = build_word_graph(c.text);
    EXPECT_EQ(graph.word_count(), c.words.size()) << c.why;
    for (const auto& w : c.words) EXPECT_TRUE(graph.contains(w)) << c.why << ": " << w;
  }
  const WordGraph graph = build_word_graph("CAT\nCATS\nDOG\n");
  const struct {
    const char* word;
    bool found;
  } lookups[] = {{"CAT", true}, {"cats", true}, {"DOG", true}, {"CA", false}, {"CATSS", false},
                 {"DO", false}, {"", false},    {"C-T", false}, {"ZZ", false}};
  for (const auto& l : lookups) EXPECT_EQ(graph.contains(l.word), l.found) << l.word;
}

TEST(WordGraph, TheSampleListIsHeldWordForWordInAFewBytesAWord) {
  const auto text = files::read_all(VORMELIN_DATA_DIR "/english.dic");
  ASSERT_TRUE(text);
  const WordGraph graph = build_word_graph(*text);
  std::set<std::string> words;
  std::size_t at = 0;
  while (at < text->size()) {
    const std::size_t end = text->find('\n', at);
    words.insert(text->substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(graph.word_count(), words.size());
  std::size_t missing = 0, extra = 0;
  for (const auto& w : words) {
    missing += !graph.contains(w);
    // One letter changed, or one added: a word only when the list has it.
    std::string changed = w;
    changed.back() = changed.back() == 'Z' ? 'A' : static_cast<char>(changed.back() + 1);
    extra += graph.contains(changed) != (words.count(changed) > 0);
    extra += graph.contains(w + "Q") != (words.count(w + "Q") > 0);
  }
  EXPECT_EQ(missing, 0u);
  EXPECT_EQ(extra, 0u);
  EXPECT_LE(graph.size_bytes(), 20 * graph.word_count());
}

TEST_F(WordGraphFiles, TheFirstLoadBuildsAndCachesTheNextReadsTheCache) {
  write("words.dic", kList);
  std::string why = "stale";
  auto built = load_word_graph(path("WORDS.DIC"), &why);  // found without regard to case
  ASSERT_TRUE(built);
  EXPECT_EQ(why, "");
  EXPECT_FALSE(built->from_cache());
  // Written whole under a temporary name and renamed: nothing else is left.
  EXPECT_EQ(names(), (std::vector<std::string>{"WORDS.DIC.GRAPH", "words.dic"}));

  auto cached = load_word_graph(path("words.dic"), &why);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->from_cache());
  EXPECT_EQ(cached->word_count(), 5u);
  for (const char* w : {"CAT", "CATS", "DOG", "DOGS", "TO"}) EXPECT_TRUE(cached->contains(w)) << w;
  EXPECT_FALSE(cached->contains("CA"));
  EXPECT_EQ(cached->size_bytes(), built->size_bytes());
}

TEST_F(WordGraphFiles, ACacheThatDoesNotMatchItsListIsRebuiltNeverTrusted) {
  const struct {
    const char* what;
    // Changes the list or the cache after the cache was made.
    std::function<void(WordGraphFiles&)> change;
    std::vector<std::string> words;  // what the graph must then hold
  } cases[] = {
      {"the list changed, same size and time",
       [](WordGraphFiles& t) {
         t.write("words.dic", "COT\nCOTS\nDIG\nDIGS\nTO\n");
         t.set_time("words.dic", 1000000000);
       },
       {"COT", "DIGS"}},
      {"the list grew", [](WordGraphFiles& t) { t.write("words.dic", std::string(kList) + "TOE\n"); },
       {"TOE", "CAT"}},
      {"only the list's time changed", [](WordGraphFiles& t) { t.set_time("words.dic", 1000000001); }, {"CAT"}},
      {"the cache cut short",
       [](WordGraphFiles& t) { t.write("WORDS.DIC.GRAPH", t.read("WORDS.DIC.GRAPH").substr(0, 70)); },
       {"CAT"}},
      {"a node of the cache damaged",
       [](WordGraphFiles& t) {
         std::string bytes = t.read("WORDS.DIC.GRAPH");
         bytes[64 + 5] ^= 0x10;
         t.write("WORDS.DIC.GRAPH", bytes);
       },
       {"CAT"}},
      {"the long-word filter damaged",
       [](WordGraphFiles& t) {
         std::string bytes = t.read("WORDS.DIC.GRAPH");
         bytes[bytes.size() - 3] ^= 0x10;
         t.write("WORDS.DIC.GRAPH", bytes);
       },
       {"CAT"}},
      {"a cache of the layout before the filter",
       [](WordGraphFiles& t) {
         std::string bytes = t.read("WORDS.DIC.GRAPH");
         bytes[7] = '1';
         bytes.resize(bytes.size() - (1u << 21) / 8);
         t.write("WORDS.DIC.GRAPH", bytes);
       },
       {"CAT"}},
      {"the cache's header damaged",
       [](WordGraphFiles& t) {
         std::string bytes = t.read("WORDS.DIC.GRAPH");
         bytes[0] = 'X';
         t.write("WORDS.DIC.GRAPH", bytes);
       },
       {"CAT"}},
      {"the cache empty", [](WordGraphFiles& t) { t.write("WORDS.DIC.GRAPH", ""); }, {"CAT"}},
      {"the cache garbage", [](WordGraphFiles& t) { t.write("WORDS.DIC.GRAPH", std::string(4096, '\xff')); },
       {"CAT"}},
  };
  for (const auto& c : cases) {
    write("words.dic", kList);
    set_time("words.dic", 1000000000);
    std::filesystem::remove(path("WORDS.DIC.GRAPH"));
    ASSERT_TRUE(load_word_graph(path("words.dic"), nullptr)) << c.what;
    c.change(*this);
    std::string why;
    auto graph = load_word_graph(path("words.dic"), &why);
    ASSERT_TRUE(graph) << c.what;
    EXPECT_FALSE(graph->from_cache()) << c.what;
    EXPECT_EQ(why, "") << c.what;
    for (const auto& w : c.words) EXPECT_TRUE(graph->contains(w)) << c.what << ": " << w;
    // The cache was made anew and matches again.
    auto again = load_word_graph(path("words.dic"), &why);
    ASSERT_TRUE(again) << c.what;
    EXPECT_TRUE(again->from_cache()) << c.what;
    for (const auto& w : c.words) EXPECT_TRUE(again->contains(w)) << c.what << ": " << w;
  }
}

TEST_F(WordGraphFiles, AMatchingCacheTheDoorDidNotRenameIntoPlaceIsNeverUsed) {
  // Good bytes under a name that someone else's file could change in place.
  const struct {
    const char* what;
    std::function<void(WordGraphFiles&)> make;
    const char* note;
  } cases[] = {
      {"a second name of the cache",
       [](WordGraphFiles& t) { std::filesystem::create_hard_link(t.path("WORDS.DIC.GRAPH"), t.path("KEPT.GRAPH")); },
       "2 names"},
      {"a symbolic link to a copy of the cache",
       [](WordGraphFiles& t) {
         std::filesystem::rename(t.path("WORDS.DIC.GRAPH"), t.path("KEPT.GRAPH"));
         std::filesystem::create_symlink("KEPT.GRAPH", t.path("WORDS.DIC.GRAPH"));
       },
       "symbolic link"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"WORDS.DIC.GRAPH", "KEPT.GRAPH"}) std::filesystem::remove(path(name));
    write("words.dic", kList);
    ASSERT_TRUE(load_word_graph(path("words.dic"), nullptr)) << c.what;
    c.make(*this);
    std::string why;
    auto graph = load_word_graph(path("words.dic"), &why);
    ASSERT_TRUE(graph) << c.what;
    EXPECT_FALSE(graph->from_cache()) << c.what;
    EXPECT_TRUE(graph->contains("DOGS")) << c.what;
    // The write through the link is refused too, and says so.
    EXPECT_NE(why.find(c.note), std::string::npos) << c.what << ": " << why;
  }
}

TEST_F(WordGraphFiles, AMissingListGivesNoGraphAndACacheThatCannotBeWrittenOnlyANote) {
  std::string why = "stale";
  EXPECT_FALSE(load_word_graph(path("none.dic"), &why));
  EXPECT_EQ(why, "");

  write("words.dic", kList);
  // A directory in the cache's place: the graph is built, the note says why
  // it could not be kept.
  std::filesystem::create_directory(path("WORDS.DIC.GRAPH"));
  auto graph = load_word_graph(path("words.dic"), &why);
  ASSERT_TRUE(graph);
  EXPECT_TRUE(graph->contains("DOGS"));
  EXPECT_NE(why.find("WORDS.DIC.GRAPH"), std::string::npos) << why;
}

TEST(WordGraph, TheListHashIsXxh3WhicheverFormTheProcessorRuns) {
  // The cache keeps the hash: a cache written on one machine must match on
  // another whose processor lacks (or has) the vector form.
  EXPECT_EQ(content_hash(""), 0x2D06800538D394C2ull);
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>(i * 7 + i / 13));
  for (std::size_t length : {std::size_t{1}, std::size_t{17}, std::size_t{240}, std::size_t{241},
                             std::size_t{4096}, bytes.size()}) {
    EXPECT_EQ(content_hash(std::string_view(bytes).substr(0, length)), XXH3_64bits(bytes.data(), length))
        << length << " bytes";
  }
}

namespace {

// The key of a word's letters, as the move generator adds it up.
std::uint64_t key_of(const std::string& word) {
  std::uint64_t key = 0;
  for (char c : word) key += letter_key(c - 'A');
  return key;
}

}  // namespace

TEST_F(WordGraphFiles, TheLongWordFilterKnowsTheLettersOfEveryLongWordFromTheCacheToo) {
  // Every word of eight letters or more gets through, its letters in any
  // order; the letters of no long word seldom do (a bit shared now and then
  // only prunes less). The graph read from its cache answers the same.
  const auto text = files::read_all(VORMELIN_DATA_DIR "/english.dic");
  ASSERT_TRUE(text);
  write("english.dic", *text);
  const auto built = load_word_graph(path("english.dic"), nullptr);
  const auto cached = load_word_graph(path("english.dic"), nullptr);
  ASSERT_TRUE(built && cached);
  ASSERT_TRUE(cached->from_cache());
  EXPECT_EQ(built->filter_bytes(), (1u << 21) / 8);
  std::vector<std::string> long_words;
  std::set<std::string> letter_sets;  // each long word's letters, sorted
  std::size_t at = 0;
  while (at < text->size()) {
    const std::size_t end = text->find('\n', at);
    std::string w = text->substr(at, end - at);
    if (!w.empty() && w.back() == '\r') w.pop_back();
    at = end + 1;
    if (w.size() < 8) continue;
    long_words.push_back(w);
    std::sort(w.begin(), w.end());
    letter_sets.insert(w);
  }
  ASSERT_GT(long_words.size(), 10000u);
  std::size_t missed = 0, others = 0, let_through = 0, differ = 0;
  for (const std::string& w : long_words) {
    std::string reversed(w.rbegin(), w.rend());
    missed += !built->may_hold_long_word(key_of(w)) + !cached->may_hold_long_word(key_of(reversed));
    // One letter more, or the last one changed: letters of no long word, mostly.
    for (std::string other : {w + "Q", w.substr(0, w.size() - 1) + (w.back() == 'Z' ? 'A' : char(w.back() + 1))}) {
      std::string sorted = other;
      std::sort(sorted.begin(), sorted.end());
      if (letter_sets.count(sorted) != 0) continue;
      ++others;
      let_through += built->may_hold_long_word(key_of(other));
      differ += built->may_hold_long_word(key_of(other)) != cached->may_hold_long_word(key_of(other));
    }
  }
  EXPECT_EQ(missed, 0u);
  EXPECT_EQ(differ, 0u);
  EXPECT_LT(let_through * 20, others) << let_through << " of " << others;
  // A graph of a list without long words lets nothing through.
  const WordGraph short_words = build_word_graph(kList);
  EXPECT_FALSE(short_words.may_hold_long_word(key_of("CATSDOGS")));
}

// The robot's word graph: every word of a game's word list in one minimal
// acyclic graph of letters (a DAWG, the graph of Appel and Jacobson's move
// generator), held as a flat array of 32-bit words that works the same in
// memory and in its cache file.
//
// Why a DAWG and not a GADDAG: no blank tiles means the move generator's
// extra cost with a DAWG (left parts tried from the rack before each anchor)
// stays small, while a GADDAG holds every word once per letter and would be
// several times larger: about 7 bytes per word here against a limit of 20,
// and built from a sorted list in one pass.
//
// Layout. A node is a header word followed by one word per child:
//   header  bits 0-25  the letters A to Z that lead on from here
//           bit 26     the letters that led here spell a word
//   then    the offset (in words) of each child node, in letter order.
// The child of letter L is found with the number of letters below L in the
// header. Children come before their parents; the root's offset is kept
// apart.
//
// Long words by their letters. Beside the nodes the graph keeps a filter of
// the letters of every word of eight letters or more, taken as a set with
// repeats and in no order: the sum of one fixed number per letter
// (letter_key()), whose bit is set in a table of 2^21 bits. A play of all
// seven tiles through the board's letters spells a word of eight letters or
// more, so the move generator asks the filter whether the rack's letters
// and those board letters together are some word's before it counts the 50
// points of a whole rack in a bound: an unset bit means no word has them.
// (A set bit may be another set's: the filter then only prunes less.)
//
// Words: a list as the door's lookup reads it, one word per line (CR LF or
// LF), a Ctrl-Z ending the text, blanks around a word ignored. Case is
// folded; a word of anything but letters, and one shorter than 2 or longer
// than 15 letters, is left out: a one-letter word is never a main word the
// robot plays, and a longer one never fits on the board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t kLetterMask = (1u << 26) - 1;
inline constexpr std::uint32_t kWordEnds = 1u << 26;
inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// The numbers letters add to the key of a set of letters (see the long-word
// filter above): splitmix64's first 26 for A to Z, and one more for a cell
// no word may hold.
struct LetterKeys {
  std::uint64_t of[27] = {};
  constexpr LetterKeys() {
    std::uint64_t x = 0;
    for (auto& key : of) {
      x += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      key = z ^ (z >> 31);
    }
  }
};
inline constexpr LetterKeys kLetterKeys;
// The number a letter (0 to 25, or 26) adds to a key.
inline std::uint64_t letter_key(int letter) { return kLetterKeys.of[letter]; }

// The number of set bits (kept inline: the compiler's own would be a call on
// a processor it may not assume has the instruction).
inline int count_bits(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  return static_cast<int>((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

class WordGraph {
 public:
  WordGraph() = default;
  WordGraph(WordGraph&&) noexcept = default;
  WordGraph& operator=(WordGraph&&) noexcept = default;

  std::uint32_t root() const { return root_; }
  // The letters that lead on from a node, as a mask (bit 0 is A).
  // (kNoNode, or any node outside the graph, has no letters and ends no word.)
  std::uint32_t letters(std::uint32_t node) const { return node < node_words_ ? nodes_[node] & kLetterMask : 0; }
  bool word_ends(std::uint32_t node) const { return node < node_words_ && (nodes_[node] & kWordEnds) != 0; }
  // The node after one more letter (0 to 25), or kNoNode.
  //
  // Every node this returns lies inside the array. A cache's nodes are
  // checked against their hash, but a made-up file can carry a matching
  // hash: its offsets are kept in bounds here, so such a file can only give
  // wrong words (which the door's own lookup then refuses), never a read
  // outside the graph.
  std::uint32_t child(std::uint32_t node, int letter) const {
    if (node >= node_words_) return kNoNode;
    const std::uint32_t header = nodes_[node];
    const std::uint32_t bit = 1u << letter;
    if ((header & bit) == 0) return kNoNode;
    const std::size_t at = std::size_t{node} + 1 + static_cast<std::size_t>(count_bits(header & (bit - 1)));
    if (at >= node_words_) return kNoNode;
    const std::uint32_t next = nodes_[at];
    return next < node_words_ ? next : kNoNode;
  }
  // The node a run of letters (A to Z or a to z) leads to, or kNoNode.
  std::uint32_t walk(std::uint32_t node, std::string_view letters) const;

  // Whether some word of eight letters or more may hold exactly the letters
  // whose letter_key()s add up to `key`: false when no word of the list
  // does; true when one may (always, for a graph without its filter).
  bool may_hold_long_word(std::uint64_t key) const;

  // The word (letters in either case) is in the list.
  bool contains(std::string_view word) const;
  std::size_t word_count() const { return words_; }
  // The graph's bytes in memory (the nodes array), and the long-word
  // filter's.
  std::size_t size_bytes() const { return node_words_ * sizeof(std::uint32_t); }
  std::size_t filter_bytes() const { return long_words_.size() * sizeof(std::uint64_t); }
  // Where the graph came from: built from the list, or read from its cache.
  bool from_cache() const { return from_cache_; }

  // For the cache: the nodes array as it is.
  const std::uint32_t* node_data() const { return nodes_; }
  std::size_t node_words() const { return node_words_; }

  // The words' first letters as masks (bit L for the letter L), what a
  // board asks most of the graph beside its letters: worked out from the
  // nodes when the graph is built or loaded (the cache holds only the
  // nodes), about 8 KB, and read-only after, so threads may share them.
  // Each answers as walking the nodes from the root would.
  struct Starts {
    std::uint32_t one[26];            // [L]: the node after L from the root, or kNoNode
    std::uint32_t two[26 * 26];       // [L * 26 + X]: the node after L X from the root, or kNoNode
    std::uint32_t before[26];         // [X]: L such that L X is a word
    std::uint32_t after[26];          // [X]: L such that X L is a word
    std::uint32_t before_two[26 * 26];   // [X * 26 + Y]: L such that some word begins L X Y
    std::uint32_t between_two[26 * 26];  // [X * 26 + Y]: L such that some word begins X L Y
  };
  const Starts& starts() const;

 private:
  friend WordGraph build_word_graph(std::string_view list_text);
  friend std::optional<WordGraph> load_word_graph(std::string_view list_file_name, std::string* why);
  friend std::string word_graph_cache_bytes(const WordGraph& graph, std::string_view list_bytes,
                                            std::int64_t list_modified);

  std::vector<std::uint32_t> owned_;
  std::vector<std::uint64_t> long_words_;  // the long-word filter's bits, or none
  bool from_cache_ = false;
  const std::uint32_t* nodes_ = nullptr;
  std::size_t node_words_ = 0;
  std::uint32_t root_ = 0;
  std::size_t words_ = 0;
  std::unique_ptr<const Starts> starts_;

  void find_starts();
};

// The graph of a word list's text (the file's bytes as they lie on disk).
WordGraph build_word_graph(std::string_view list_text);

// The name of the cache kept beside a list: the list's name with ".GRAPH"
// after it.
std::string word_graph_cache_name(std::string_view list_path);

// The name of a list's common words, kept beside it by the sysop (optional):
// the list's name with ".common" after it (english.dic.common). Its words
// are the everyday part of the list, the vocabulary of the medium and weak
// robots (robot.h); it is a word list like any other and gets a graph cache
// of its own.
std::string common_words_name(std::string_view list_path);

// The graph of the word list file, from its cache when the cache matches the
// list (its size, modification time and hash, and the cache's own hash);
// otherwise built from the list and the cache written anew (whole, under a
// temporary name, then renamed into place). Nothing when the list cannot be
// read: `why` says why (empty when the list is not there). With a graph,
// `why` is empty, or says why the cache could not be written (the graph is
// sound; the next load builds it again).
//
// Files changed under it. The list and the cache are read whole into memory
// (never mapped), so a list or cache rewritten or cut short in place while
// a pass uses it cannot fault; the bytes hashed are the bytes searched. A
// list that changed while it was read gives a graph of what was read (the
// door's lookup still has the last word on every play) and no cache: the
// next load reads it again. A cache is used only when it is a plain file
// with one name owned by the user running the door, as the door's own
// write-and-rename leaves it; any other (a link, a second name, a copy
// someone else put there) is built anew and replaced.
std::optional<WordGraph> load_word_graph(std::string_view list_file_name, std::string* why);

// The cache file's bytes for these nodes (as the graph holds them) of a
// list of these bytes and time. The long-word filter is `filter`'s bytes,
// cut or filled with zeros to the filter's size; with none, a filter that
// lets every set of letters through (nodes from anywhere may hold
// anything).
std::string word_graph_cache_of_nodes(std::string_view nodes, std::uint32_t root, std::uint64_t word_count,
                                      std::string_view list_bytes, std::int64_t list_modified,
                                      std::string_view filter = {});
// The cache file's bytes for a graph of a list of these bytes and time.
std::string word_graph_cache_bytes(const WordGraph& graph, std::string_view list_bytes,
                                   std::int64_t list_modified);

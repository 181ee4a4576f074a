#include "robot/word_graph.h"

#include <algorithm>
#include <cstring>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/file_snapshot.h"
#include "platform/files.h"
#include "robot/content_hash.h"
#include "robot/graph_nodes.h"
#include "store/text.h"

namespace {

constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 15;
constexpr char kCtrlZ = 26;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The long-word filter: 2^21 bits (256 KB), a word's bit picked by the top
// bits of its letters' key, mixed.
constexpr int kFilterBits = 21;
constexpr std::size_t kFilterWords = (std::size_t{1} << kFilterBits) / 64;
constexpr std::size_t kLongWord = 8;

std::size_t filter_bit(std::uint64_t key) {
  key ^= key >> 29;
  key *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(key >> (64 - kFilterBits));
}

// Sets the bit of every word of eight letters or more below `node`, whose
// path so far has `depth` letters adding up to `key`. The graph is built
// here, so it has no cycles and no word longer than 15 letters.
void add_long_words(const std::vector<std::uint32_t>& nodes, std::uint32_t node, std::size_t depth,
                    std::uint64_t key, std::vector<std::uint64_t>& bits) {
  const std::uint32_t header = nodes[node];
  if (depth >= kLongWord && (header & kWordEnds) != 0) {
    const std::size_t bit = filter_bit(key);
    bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  if (depth == kMaxLetters) return;
  std::size_t child = node + 1;
  for (std::uint32_t m = header & kLetterMask; m != 0; m &= m - 1) {
    const int letter = __builtin_ctz(m);
    add_long_words(nodes, nodes[child++], depth + 1, key + kLetterKeys.of[letter], bits);
  }
}

// The kept words of a list's text, case folded, each as an offset and a
// length into `letters`.
struct Words {
  std::string letters;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> spans;
  bool sorted = true;  // each word sorts after the one before it

  std::string_view at(std::size_t i) const { return {letters.data() + spans[i].first, spans[i].second}; }
};

Words read_words(std::string_view text) {
  Words words;
  words.letters.reserve(text.size());
  std::string_view previous;
  std::size_t at = 0;
  const std::size_t end = std::min(text.find(kCtrlZ), text.size());
  while (at < end) {
    std::size_t line_end = text.find('\n', at);
    if (line_end == std::string_view::npos || line_end > end) line_end = end;
    std::size_t first = at;
    std::size_t last = line_end;
    at = line_end + 1;
    while (first < last && is_blank(text[first])) ++first;
    while (last > first && is_blank(text[last - 1])) --last;
    const std::size_t length = last - first;
    if (length < kMinLetters || length > kMaxLetters) continue;
    const std::size_t start = words.letters.size();
    bool letters_only = true;
    for (std::size_t i = first; i < last; ++i) {
      char c = text[i];
      c = upper_letter(c);
      if (c < 'A' || c > 'Z') {
        letters_only = false;
        break;
      }
      words.letters.push_back(c);
    }
    if (!letters_only) {
      words.letters.resize(start);
      continue;
    }
    std::string_view word(words.letters.data() + start, length);
    // The letters string was reserved whole, so earlier views stay valid.
    if (!previous.empty() && !(previous < word)) words.sorted = false;
    words.spans.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint8_t>(length));
    previous = word;
  }
  if (!words.sorted) {
    // A list out of order (or with a word twice) is still the sysop's list:
    // the graph holds its words all the same.
    std::sort(words.spans.begin(), words.spans.end(), [&](const auto& a, const auto& b) {
      return std::string_view(words.letters.data() + a.first, a.second) <
             std::string_view(words.letters.data() + b.first, b.second);
    });
    words.spans.erase(std::unique(words.spans.begin(), words.spans.end(),
                                  [&](const auto& a, const auto& b) {
                                    return std::string_view(words.letters.data() + a.first, a.second) ==
                                           std::string_view(words.letters.data() + b.first, b.second);
                                  }),
                      words.spans.end());
  }
  return words;
}

// Builds the minimal graph of sorted words in one pass (after Daciuk and
// others): the nodes of the previous word beyond the prefix it shares with
// the next one can no longer change, so each is written out then, or, when
// a node with the same word-end flag and the same children is already
// written, that one is used instead. Children are written before their
// parents, so a node's child offsets are final when it is written, and two
// nodes are equal exactly when their words are.
class GraphBuilder {
 public:
  explicit GraphBuilder(std::size_t expected_nodes) {
    std::size_t capacity = 1024;
    while (capacity < expected_nodes * 2) capacity *= 2;
    table_.assign(capacity, kNoNode);
    nodes_.reserve(expected_nodes * 3);
    path_[0] = Pending{};
  }

  void add(std::string_view word) {
    std::size_t common = 0;
    while (common < previous_.size() && common < word.size() && previous_[common] == word[common]) ++common;
    close_down_to(common);
    for (std::size_t depth = common; depth < word.size(); ++depth) {
      const int letter = word[depth] - 'A';
      path_[depth].mask |= 1u << letter;
      path_[depth + 1] = Pending{};
    }
    path_[word.size()].word_ends = true;
    previous_.assign(word);
  }

  // Writes out what is left; the root last.
  std::vector<std::uint32_t> finish(std::uint32_t& root) {
    close_down_to(0);
    root = write_node(path_[0]);
    return std::move(nodes_);
  }

 private:
  struct Pending {
    std::uint32_t mask = 0;
    bool word_ends = false;
    std::uint32_t children[26] = {};
  };

  // Writes the pending nodes deeper than `depth` on the previous word's path.
  void close_down_to(std::size_t depth) {
    for (std::size_t d = previous_.size(); d > depth; --d) {
      const int letter = previous_[d - 1] - 'A';
      path_[d - 1].children[letter] = write_node(path_[d]);
    }
  }

  std::uint32_t write_node(const Pending& node) {
    std::uint32_t words[27];
    std::size_t n = 0;
    words[n++] = node.mask | (node.word_ends ? kWordEnds : 0);
    for (std::uint32_t m = node.mask; m != 0; m &= m - 1) {
      words[n++] = node.children[__builtin_ctz(m)];
    }
    std::uint64_t h = XXH3_64bits(words, n * sizeof(std::uint32_t));
    std::size_t slot = static_cast<std::size_t>(h) & (table_.size() - 1);
    for (;;) {
      const std::uint32_t at = table_[slot];
      if (at == kNoNode) break;
      if (nodes_[at] == words[0] &&
          std::memcmp(&nodes_[at + 1], &words[1], (n - 1) * sizeof(std::uint32_t)) == 0) {
        return at;
      }
      slot = (slot + 1) & (table_.size() - 1);
    }
    const auto offset = static_cast<std::uint32_t>(nodes_.size());
    nodes_.insert(nodes_.end(), words, words + n);
    table_[slot] = offset;
    if (++stored_ * 2 > table_.size()) grow();
    return offset;
  }

  void grow() {
    std::vector<std::uint32_t> old(table_.size() * 2, kNoNode);
    old.swap(table_);
    for (std::uint32_t at : old) {
      if (at == kNoNode) continue;
      const std::size_t n = 1 + static_cast<std::size_t>(count_bits(nodes_[at] & kLetterMask));
      std::size_t slot = static_cast<std::size_t>(XXH3_64bits(&nodes_[at], n * sizeof(std::uint32_t))) &
                         (table_.size() - 1);
      while (table_[slot] != kNoNode) slot = (slot + 1) & (table_.size() - 1);
      table_[slot] = at;
    }
  }

  std::vector<std::uint32_t> nodes_;
  std::vector<std::uint32_t> table_;
  std::size_t stored_ = 0;
  Pending path_[kMaxLetters + 1];
  std::string previous_;
};

// The cache file: a header of 64 bytes, then the nodes array as it lies in
// memory, then the long-word filter's bits (in 64-bit words). Numbers are
// this machine's; a cache from a machine of the other byte order fails the
// magic check and is rebuilt, as is one of an older layout.
struct CacheHeader {
  char magic[8];
  std::uint64_t list_size;
  std::int64_t list_modified;
  std::uint64_t list_hash;
  std::uint64_t nodes_hash;  // of the nodes and the filter
  std::uint32_t node_words;
  std::uint32_t root;
  std::uint64_t word_count;
  std::uint64_t filter_words;
};
static_assert(sizeof(CacheHeader) == 64);
constexpr char kMagic[8] = {'V', 'O', 'R', 'M', 'W', 'G', '0', '2'};
// A list or cache longer than this is not read: the longest English lists
// are a few megabytes, and their graphs less.
constexpr std::size_t kMaxFileBytes = 64u << 20;

std::uint64_t hash_of(std::string_view bytes) { return content_hash(bytes); }

std::string cache_bytes(std::string_view nodes, std::string_view filter, std::uint32_t root,
                        std::uint64_t word_count, std::string_view list_bytes, std::int64_t list_modified) {
  std::string payload(nodes);
  payload.append(filter);
  CacheHeader header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.list_size = list_bytes.size();
  header.list_modified = list_modified;
  header.list_hash = hash_of(list_bytes);
  header.nodes_hash = hash_of(payload);
  header.node_words = static_cast<std::uint32_t>(nodes.size() / sizeof(std::uint32_t));
  header.root = root;
  header.word_count = word_count;
  header.filter_words = filter.size() / sizeof(std::uint64_t);
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(payload);
  return bytes;
}

}  // namespace

bool WordGraph::may_hold_long_word(std::uint64_t key) const {
  if (long_words_.size() != kFilterWords) return true;
  const std::size_t bit = filter_bit(key);
  return ((long_words_[bit / 64] >> (bit % 64)) & 1u) != 0;
}

std::uint32_t WordGraph::walk(std::uint32_t node, std::string_view letters) const {
  for (char c : letters) {
    c = upper_letter(c);
    if (c < 'A' || c > 'Z') return kNoNode;
    node = child(node, c - 'A');
    if (node == kNoNode) return kNoNode;
  }
  return node;
}

const WordGraph::Starts& WordGraph::starts() const {
  // A graph made by neither builder (an empty one) has no words to start.
  static const Starts kNone = [] {
    Starts none{};
    std::fill(std::begin(none.one), std::end(none.one), kNoNode);
    std::fill(std::begin(none.two), std::end(none.two), kNoNode);
    return none;
  }();
  return starts_ ? *starts_ : kNone;
}

void WordGraph::find_starts() {
  auto starts = std::make_unique<Starts>();
  const graph_nodes::Nodes nodes(*this);
  std::fill(std::begin(starts->one), std::end(starts->one), kNoNode);
  std::fill(std::begin(starts->two), std::end(starts->two), kNoNode);
  const std::uint32_t root_header = nodes.header(root_);
  for (std::uint32_t m = root_header & kLetterMask; m != 0; m &= m - 1) {
    const int first = __builtin_ctz(m);
    const std::uint32_t bit = 1u << first;
    const std::uint32_t one = nodes.child(root_, root_header, first);
    starts->one[first] = one;
    const std::uint32_t one_header = nodes.header(one);
    for (std::uint32_t n = one_header & kLetterMask; n != 0; n &= n - 1) {
      const int second = __builtin_ctz(n);
      const std::uint32_t two = nodes.child(one, one_header, second);
      starts->two[first * 26 + second] = two;
      const std::uint32_t two_header = nodes.header(two);
      if ((two_header & kWordEnds) != 0) {
        starts->before[second] |= bit;
        starts->after[first] |= 1u << second;
      }
      for (std::uint32_t o = two_header & kLetterMask; o != 0; o &= o - 1) {
        const int third = __builtin_ctz(o);
        starts->before_two[second * 26 + third] |= bit;
        starts->between_two[first * 26 + third] |= 1u << second;
      }
    }
  }
  starts_ = std::move(starts);
}

bool WordGraph::contains(std::string_view word) const {
  if (nodes_ == nullptr || word.empty()) return false;
  const std::uint32_t node = walk(root_, word);
  return node != kNoNode && word_ends(node);
}

WordGraph build_word_graph(std::string_view list_text) {
  const Words words = read_words(list_text);
  GraphBuilder builder(words.spans.size() / 2 + 16);
  for (std::size_t i = 0; i < words.spans.size(); ++i) builder.add(words.at(i));
  WordGraph graph;
  graph.owned_ = builder.finish(graph.root_);
  graph.nodes_ = graph.owned_.data();
  graph.node_words_ = graph.owned_.size();
  graph.words_ = words.spans.size();
  graph.find_starts();
  graph.long_words_.assign(kFilterWords, 0);
  if (!graph.owned_.empty()) add_long_words(graph.owned_, graph.root_, 0, 0, graph.long_words_);
  return graph;
}

std::string word_graph_cache_name(std::string_view list_path) { return std::string(list_path) + ".GRAPH"; }

std::string common_words_name(std::string_view list_path) { return std::string(list_path) + ".common"; }

std::string word_graph_cache_of_nodes(std::string_view nodes, std::uint32_t root, std::uint64_t word_count,
                                      std::string_view list_bytes, std::int64_t list_modified,
                                      std::string_view filter) {
  std::string bits(kFilterWords * sizeof(std::uint64_t), filter.empty() ? '\xFF' : '\0');
  bits.replace(0, std::min(filter.size(), bits.size()), filter.substr(0, bits.size()));
  return cache_bytes(nodes, bits, root, word_count, list_bytes, list_modified);
}

std::string word_graph_cache_bytes(const WordGraph& graph, std::string_view list_bytes,
                                   std::int64_t list_modified) {
  const std::string_view nodes(reinterpret_cast<const char*>(graph.node_data()),
                               graph.node_words() * sizeof(std::uint32_t));
  if (graph.long_words_.size() != kFilterWords) {
    return word_graph_cache_of_nodes(nodes, graph.root(), graph.word_count(), list_bytes, list_modified);
  }
  const std::string_view filter(reinterpret_cast<const char*>(graph.long_words_.data()),
                                graph.long_words_.size() * sizeof(std::uint64_t));
  return cache_bytes(nodes, filter, graph.root(), graph.word_count(), list_bytes, list_modified);
}

std::optional<WordGraph> load_word_graph(std::string_view list_file_name, std::string* why) {
  if (why != nullptr) why->clear();
  std::optional<FileSnapshot> list = read_snapshot(list_file_name, kMaxFileBytes, why);
  if (!list) return std::nullopt;
  const std::string_view list_bytes = list->bytes;
  const std::string cache_name = word_graph_cache_name(list->path);

  if (!list->changed_while_read) {
    std::optional<FileSnapshot> cache_file = read_snapshot(cache_name, kMaxFileBytes);
    if (cache_file && cache_file->own_file && !cache_file->changed_while_read) {
      const std::string_view cache = cache_file->bytes;
      CacheHeader header{};
      bool good = cache.size() >= sizeof header;
      if (good) {
        std::memcpy(&header, cache.data(), sizeof header);
        const std::string_view payload = cache.substr(sizeof header);
        // Cheapest checks first; the list and the nodes are hashed last.
        good = std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.list_size == list_bytes.size() &&
               header.list_modified == list->modified && header.filter_words == kFilterWords &&
               payload.size() == std::size_t{header.node_words} * sizeof(std::uint32_t) +
                                     kFilterWords * sizeof(std::uint64_t) &&
               header.root < header.node_words && header.list_hash == hash_of(list_bytes) &&
               header.nodes_hash == hash_of(payload);
      }
      if (good) {
        WordGraph graph;
        graph.owned_.resize(header.node_words);
        std::memcpy(graph.owned_.data(), cache.data() + sizeof header, graph.owned_.size() * sizeof(std::uint32_t));
        graph.long_words_.resize(kFilterWords);
        std::memcpy(graph.long_words_.data(),
                    cache.data() + sizeof header + graph.owned_.size() * sizeof(std::uint32_t),
                    kFilterWords * sizeof(std::uint64_t));
        graph.nodes_ = graph.owned_.data();
        graph.node_words_ = graph.owned_.size();
        graph.root_ = header.root;
        graph.words_ = static_cast<std::size_t>(header.word_count);
        graph.from_cache_ = true;
        graph.find_starts();
        return graph;
      }
    }
  }

  WordGraph graph = build_word_graph(list_bytes);
  if (list->changed_while_read) {
    // What was read may be half the old list and half the new: good for
    // this pass, never kept.
    return graph;
  }
  std::string write_why;
  if (!files::write_replace(cache_name, word_graph_cache_bytes(graph, list_bytes, list->modified), &write_why)) {
    if (why != nullptr) *why = write_why;
  }
  return graph;
}

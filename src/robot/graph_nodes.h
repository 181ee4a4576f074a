// The word graph's nodes as the move generator and the board state walk
// them (robot-internal): the same answers as WordGraph's letters(),
// word_ends() and child(), every node kept inside the array as there, with
// a node's header read once for all that is asked of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "robot/word_graph.h"

namespace graph_nodes {

// The set bits of every 13-bit number: a letter's place among a node's 26
// letters in two lookups.
struct BitCounts {
  std::uint8_t of[1 << 13];
  BitCounts() {
    for (std::uint32_t i = 0; i < (1u << 13); ++i) of[i] = static_cast<std::uint8_t>(count_bits(i));
  }
};
inline const BitCounts kBitsOf;

class Nodes {
 public:
  explicit Nodes(const WordGraph& graph) : at_(graph.node_data()), count_(graph.node_words()) {}
  // The node's letters and its word-ends bit; nothing for kNoNode.
  std::uint32_t header(std::uint32_t node) const { return node < count_ ? at_[node] : 0; }
  // The child of `letter`, which must be one of the letters of `header`,
  // the node's own.
  std::uint32_t child(std::uint32_t node, std::uint32_t header, int letter) const {
    const std::uint32_t below = header & ((1u << letter) - 1);
    const std::size_t at = std::size_t{node} + 1 + kBitsOf.of[below & 0x1FFF] + kBitsOf.of[below >> 13];
    if (at >= count_) return kNoNode;
    const std::uint32_t next = at_[at];
    return next < count_ ? next : kNoNode;
  }
  // The node after `letter` (0 to 25) from `node`, or kNoNode.
  std::uint32_t step(std::uint32_t node, int letter) const {
    const std::uint32_t h = header(node);
    return ((h >> letter) & 1u) != 0 ? child(node, h, letter) : kNoNode;
  }

 private:
  const std::uint32_t* at_;
  std::size_t count_;
};

}  // namespace graph_nodes

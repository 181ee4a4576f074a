// The hash that ties the word graph's cache to its word list: XXH3 (64
// bits) over the bytes, with its 256-bit vector form where the processor has
// it (about three times faster over a large list; the same hash either way).
#pragma once

#include <cstdint>
#include <string_view>

std::uint64_t content_hash(std::string_view bytes);

// XXH3 in its AVX2 form, compiled for that instruction set in this file
// alone; content_hash() calls it only on a processor that has it.
#if defined(__x86_64__)

#include <cstdint>
#include <string_view>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include <immintrin.h>
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>

std::uint64_t content_hash_avx2(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif

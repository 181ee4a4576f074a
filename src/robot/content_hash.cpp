/*
 * Picks the AVX2 hash build at run time on x86-64, otherwise using the one inlined here.
 */
#include "robot/content_hash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#if defined(__x86_64__)
// In content_hash_avx2.cpp, built for processors with AVX2.
std::uint64_t content_hash_avx2(std::string_view bytes);
#endif

std::uint64_t content_hash(std::string_view bytes) {
#if defined(__x86_64__)
  // Static, so the processor is queried only on the first call.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return content_hash_avx2(bytes);
#endif
  return XXH3_64bits(bytes.data(), bytes.size());
}

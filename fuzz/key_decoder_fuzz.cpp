// The key decoder over any bytes a caller's line may carry. Keys are bytes
// 0 to 255, every 0 is followed by a known extended code, and the keys do
// not depend on how the bytes were cut into reads (as long as no read waits
// out the short Escape wait): the first byte of the input picks the cuts.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_decoder.h"

namespace {

std::vector<int> drain(KeyDecoder& d, bool wait_over) {
  std::vector<int> keys;
  int key = 0;
  // Each call either gives a key or stops; the bound catches a decoder that
  // would spin without using its bytes.
  for (int guard = 0; guard < 100000; ++guard) {
    if (d.next(key, wait_over) != KeyDecoder::Step::key) return keys;
    keys.push_back(key);
  }
  fuzz::fail("the decoder keeps giving keys without input");
}

void check_keys(const std::vector<int>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    fuzz::check(keys[i] >= 0 && keys[i] <= 255, "a key out of byte range");
    if (keys[i] == 0) {
      fuzz::check(i + 1 < keys.size() && std::strchr("HPMKGORSIQ", keys[i + 1]) != nullptr && keys[i + 1] != 0,
                  "an extended key without a known code");
      ++i;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 400) return 0;  // below the telnet subnegotiation limit
  const unsigned cut = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  KeyDecoder whole;
  whole.feed(bytes);
  std::vector<int> at_once = drain(whole, false);
  for (int k : drain(whole, true)) at_once.push_back(k);
  fuzz::check(whole.buffered() == 0, "bytes left after the wait was over");
  check_keys(at_once);

  KeyDecoder pieces;
  std::vector<int> in_pieces;
  std::size_t at = 0;
  std::size_t step = 1 + cut % 7;
  while (at < bytes.size()) {
    const std::size_t n = std::min(step, bytes.size() - at);
    pieces.feed(bytes.substr(at, n));
    at += n;
    for (int k : drain(pieces, false)) in_pieces.push_back(k);
    step = 1 + (step * 5 + cut) % 7;
  }
  for (int k : drain(pieces, true)) in_pieces.push_back(k);
  fuzz::check(in_pieces == at_once, "the keys depend on how the bytes were cut into reads");
  return 0;
}

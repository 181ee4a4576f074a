// A game file's bytes: decode_record either refuses them or gives a record
// that encodes back to exactly the same 568 bytes (every byte, reserved ones
// too, survives a read and a write), with every text field terminated.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "store/game_store.h"
#include "store/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GameRecord r{};
  if (!decode_record(bytes, r)) {
    GameRecord zero{};
    fuzz::check(std::memcmp(&r, &zero, sizeof r) == 0, "a refused record was not left zeroed");
    return 0;
  }
  fuzz::check(size >= kRecordSize, "a short file was accepted");
  const RecordBytes again = encode_record(r);
  fuzz::check(std::memcmp(again.data(), data, kRecordSize) == 0, "a record does not encode back to its bytes");
  fuzz::check(r.status == 'w' || r.status == 'i' || r.status == 'c', "status out of range");
  for (const PlayerSlot& s : r.slots) {
    fuzz::check_terminated(s.name, "slot name without terminator");
    fuzz::check_terminated(s.last_word, "last word without terminator");
    fuzz::check_terminated(s.rack, "rack without terminator");
  }
  fuzz::check(tiles_in_bag(r) >= 0, "negative bag");
  return 0;
}

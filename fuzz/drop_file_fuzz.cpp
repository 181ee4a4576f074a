// The three drop-file layouts: the first byte picks the layout, the rest is
// the file. Whatever the file holds, the caller's fields stay terminated
// text, and a file that exists is never refused as missing.
#include <string>

#include "fuzz_support.h"
#include "startup/drop_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::FuzzDoor door;
  Visit& v = door.v;
  static constexpr char kKinds[3] = {'W', 'D', 'P'};
  v.drop_kind = kKinds[data[0] % 3];
  fuzz::write_file("DROP.SYS", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    read_drop_file(v, "DROP.SYS");
  } catch (const EndVisit&) {
    fuzz::fail("a drop file that exists was refused as missing");
  }
  fuzz::check_terminated(v.caller.name, "caller name lost its terminator");
  fuzz::check_terminated(v.caller.port, "port lost its terminator");
  fuzz::check_terminated(v.caller.speed, "speed lost its terminator");
  return 0;
}

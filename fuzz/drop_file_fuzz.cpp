// The drop-file layouts: the first byte picks the layout (CHAIN.TXT, DOOR.SYS,
// PCBOARD.SYS, DOOR32.SYS, DORINFO1.DEF), the rest is the file. Whatever the
// file holds, the caller's fields stay terminated text, the name holds only
// bytes that are safe to show, and a file that exists is never refused as
// missing.
#include <string>

#include "fuzz_support.h"
#include "startup/drop_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::FuzzDoor door;
  Visit& v = door.v;
  struct Layout {
    char kind;
    const char* file;
  };
  static constexpr Layout kLayouts[5] = {
      {'W', "DROP.SYS"}, {'D', "DROP.SYS"}, {'P', "DROP.SYS"}, {'D', "DOOR32.SYS"}, {'D', "DORINFO1.DEF"}};
  const Layout& layout = kLayouts[data[0] % 5];
  v.drop_kind = layout.kind;
  fuzz::write_file(layout.file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    read_drop_file(v, layout.file);
  } catch (const EndVisit&) {
    fuzz::fail("a drop file that exists was refused as missing");
  }
  fuzz::check_terminated(v.caller.name, "caller name lost its terminator");
  fuzz::check_terminated(v.caller.port, "port lost its terminator");
  fuzz::check_terminated(v.caller.speed, "speed lost its terminator");
  for (char c : std::string_view(v.caller.name)) {
    auto b = static_cast<unsigned char>(c);
    fuzz::check(b >= 0x20 && b != 0x7F && b != 0xFF, "caller name holds a byte that is not safe to show");
  }
  fuzz::check(!v.caller.time_left_known || v.caller.seconds_left >= 0, "negative time left");
  fuzz::check(v.caller.node >= 0, "negative node");
  return 0;
}

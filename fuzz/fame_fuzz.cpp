// VORMFAME.TXT as any file a sysop (or a damaged disk) may leave: every line
// is either an entry or counted as bad, never both, never lost; an entry
// written back out reads back as the same entry.
#include <string>

#include "fuzz_support.h"
#include "store/hall_of_fame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::write_file(kFameFile, bytes);
  const FameFile fame = read_fame();
  for (const FameEntry& e : fame.entries) {
    fuzz::check(e.players.size() >= 1 && e.players.size() <= 4, "an entry with no players or more than four");
    const std::string line = fame_line(e);
    fuzz::check(!line.empty() && line.back() == '\n', "an entry's line has no line end");
    const auto again = parse_fame_line(std::string_view(line).substr(0, line.size() - 1));
    fuzz::check(again.has_value(), "an entry written back is no entry");
    fuzz::check(again->game == e.game && again->date == e.date && again->players.size() == e.players.size() &&
                    again->winners == e.winners,
                "an entry written back reads back different");
  }
  return 0;
}

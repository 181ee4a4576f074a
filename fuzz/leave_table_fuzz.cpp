// The expert's leave table as any file a sysop (or a damaged disk) may leave
// in the door directory: the loader either refuses it with a reason or
// gives a table whose every value is a number within 1,000 points, so a
// leave's value is always a finite number of points.
#include <cmath>
#include <cstdlib>
#include <string>

#include "robot/leaves.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<LeaveTable> table = parse_leave_table(text, &why);
  if (!table) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (!why.empty() || table->weights().size() != static_cast<std::size_t>(kLeaveFeatures)) std::abort();
  for (double w : table->weights()) {
    if (!std::isfinite(w) || std::fabs(w) > 1000) std::abort();
  }
  for (int bag : {0, 5, 20, 60}) {
    if (!std::isfinite(table->value_of_rack("QUEENSZ", bag))) std::abort();
  }
  return 0;
}

#include "startup/caller_line.h"

#include <climits>

#include "platform/files.h"
#include "platform/sockets.h"
#include "startup/drop_file.h"

namespace {

// A DOOR32.SYS is eleven short lines.
constexpr std::size_t kMaxDoor32Bytes = 64 * 1024;

}  // namespace

CallerLine caller_line(const std::vector<std::string>& args) {
  CallerLine line;
  if (args.size() < 3 || drop_kind_from_switch(args[1]) != 'D') return line;
  if (drop_layout('D', args[2]) != DropLayout::door32_sys) return line;
  auto bytes = files::read_all(args[2], kMaxDoor32Bytes);
  // A missing drop file is the visit's to report.
  if (!bytes) return line;
  const CallerInfo c = parse_drop_file(DropLayout::door32_sys, *bytes);
  if (c.comm_type != kCommTelnet) return line;
  if (c.comm_handle >= 0 && c.comm_handle <= INT_MAX && is_open_socket(static_cast<int>(c.comm_handle))) {
    line.in_fd = line.out_fd = static_cast<int>(c.comm_handle);
  } else {
    line.note = "DOOR32.SYS socket handle " + std::to_string(c.comm_handle) +
                " is not an open socket; standard input and output used";
  }
  return line;
}

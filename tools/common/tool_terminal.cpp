#include "tool_terminal.h"

#include <utility>

#include "platform/locale.h"

ToolTerminal::ToolTerminal(std::string tool) : ToolTerminal(std::move(tool), locale_is_utf8()) {}

ToolTerminal::ToolTerminal(std::string tool, bool utf8)
    : tool_(std::move(tool)),
      out_text_(std::cout.rdbuf(), utf8),
      err_text_(std::cerr.rdbuf(), utf8),
      out(&out_text_),
      err(&err_text_) {}

int ToolTerminal::finish(int status) {
  // Both flushes reach the same standard output; either may be the one
  // that finds it cannot be written.
  out.flush();
  std::cout.flush();
  if (out && std::cout) return status;
  err << tool_ << ": standard output could not be written whole (is the disk full?)\n";
  err.flush();
  return 1;
}

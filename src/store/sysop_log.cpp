#include "store/sysop_log.h"

#include <cstdio>

#include "platform/files.h"

namespace {

void put_shown(std::string& out, std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b < 32 || b == 127 || b == 255 ? '?' : c);
  }
}

}  // namespace

std::string sysop_log_line(const LocalTime& when, std::string_view where, std::string_view caller,
                           std::string_view event) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute, when.second);
  std::string line = stamp;
  line.push_back('\t');
  put_shown(line, where);
  line.push_back('\t');
  put_shown(line, caller);
  line.push_back('\t');
  put_shown(line, event);
  line.push_back('\n');
  return line;
}

bool append_sysop_log(std::string_view line, std::string* why) {
  return files::append_text(kSysopLogName, line, why);
}

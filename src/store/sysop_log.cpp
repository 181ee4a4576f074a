/*
 * Builds one log line from a time and three texts, and appends a finished line to the log; the two
 * steps are separate, so the code that logs an event joins them.
 */
#include "store/sysop_log.h"

#include <cstdio>

#include "platform/files.h"
#include "store/text.h"


std::string sysop_log_line(const LocalTime& when, std::string_view where, std::string_view caller,
                           std::string_view event) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute, when.second);
  std::string line = stamp;
  line.push_back('\t');
  // A tab or line feed inside a field becomes '?', so a name cannot split the line.
  line += safe_text(where);
  line.push_back('\t');
  line += safe_text(caller);
  line.push_back('\t');
  line += safe_text(event);
  line.push_back('\n');
  return line;
}

bool append_sysop_log(std::string_view line, std::string* why) {
  return files::append_text(kSysopLogName, line, why);
}

#include "startup/exit.h"

#include <cstring>
#include <string>

#include "platform/files.h"
#include "screen/ansi.h"
#include "visit.h"

namespace {

constexpr int kCommentMax = 73;
constexpr std::size_t kCommentField = 75;

std::string caller_name(const Visit& v) {
  return std::string(v.caller.name, strnlen(v.caller.name, sizeof v.caller.name));
}

}  // namespace

void take_comment(Visit& v) {
  char comment[kCommentField] = {};
  int count = 0;

  // The name goes in first, so a caller cut off while typing still leaves a
  // trace. A log that cannot be written is skipped: the visit goes on.
  std::string name_entry(v.caller.name, sizeof v.caller.name);
  name_entry.push_back('\n');
  files::append_text("log.txt", name_entry);

  send_raw(v, ANSI_CLS);
  send_raw(v, ANSI_YELLOW);
  ansi_goto(v, "1", "15");
  print(v, "Now Beta Testing, Please make a comment on any bugs found");
  ansi_goto(v, "1", "17");
  print(v, "\"%73s\"", "");
  send_raw(v, ANSI_CYAN);
  ansi_goto(v, "2", "17");

  while (count < kCommentMax) {
    int key = read_key(v);
    if (key == 13) break;
    if (key >= 32 && key <= 126) {
      comment[count++] = static_cast<char>(key);
      send_raw(v, std::string(1, static_cast<char>(key)));
    } else if (key == 8) {
      if (count > 0) {
        comment[--count] = 0;
        send_raw(v, "\b \b");
      }
    } else if (key == 0) {
      // An extended key (a cursor key, Home, ...) is ignored whole: its
      // second code is a letter that must not end up in the comment.
      read_key(v);
    }
  }

  std::string comment_entry(comment, kCommentField);
  comment_entry += "\n\n";
  files::append_text("log.txt", comment_entry);

  ansi_goto(v, "1", "23");
  print(v, "    Thank You %s ", caller_name(v).c_str());
}

void exit_door(Visit& v) {
  take_comment(v);
  ansi_goto(v, "0", "24");
  send_raw(v, ANSI_RESET);
  throw EndVisit{EndReason::quit};
}

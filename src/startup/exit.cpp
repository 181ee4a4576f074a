#include "startup/exit.h"

#include <cstring>
#include <string>

#include "platform/files.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "visit.h"

namespace {

constexpr int kCommentMax = 73;
constexpr std::size_t kCommentField = 75;

}  // namespace


void take_comment(Visit& v) {
  Screen& s = v.screen;
  char comment[kCommentField] = {};
  int count = 0;

  // The name goes in first, so a caller cut off while typing still leaves a
  // trace. A log that cannot be written is skipped: the visit goes on.
  std::string name_entry(v.caller.name, sizeof v.caller.name);
  name_entry.push_back('\n');
  std::string why;
  if (!files::append_text("log.txt", name_entry, &why)) note_problem(v, why);

  send_raw(s, ANSI_CLS);
  send_raw(s, ANSI_YELLOW);
  ansi_goto(s, "1", "15");
  print(s, "Now Beta Testing, Please make a comment on any bugs found");
  ansi_goto(s, "1", "17");
  print(s, "\"%73s\"", "");
  send_raw(s, ANSI_CYAN);
  ansi_goto(s, "2", "17");

  while (count < kCommentMax) {
    // An extended key (a cursor key, Home, ...) is one key press and comes
    // back as 0, which is ignored with the other keys below 32.
    int key = read_plain_key(s);
    if (key == kEnter) break;
    if (key >= 32 && key <= 126) {
      comment[count++] = static_cast<char>(key);
      send_raw(s, std::string(1, static_cast<char>(key)));
    } else if (key == kBackspace) {
      if (count > 0) {
        comment[--count] = 0;
        send_raw(s, "\b \b");
      }
    }
  }

  std::string comment_entry(comment, kCommentField);
  comment_entry += "\n\n";
  if (!files::append_text("log.txt", comment_entry, &why)) note_problem(v, why);

  ansi_goto(s, "1", "23");
  print(s, "    Thank You %s ", std::string(caller_name(v)).c_str());
}

void exit_door(Visit& v) {
  take_comment(v);
  ansi_goto(v.screen, "0", "24");
  send_raw(v.screen, ANSI_RESET);
  throw EndVisit{EndReason::quit};
}

#include "startup/admission.h"

#include <string_view>

#include "robot/robot_pass.h"
#include "screen/ansi.h"
#include "startup/text_reader.h"
#include "store/record.h"
#include "visit.h"

namespace {

[[noreturn]] void send_away(Visit& v, const char* message) {
  print(v.screen, "%s", message);
  throw EndVisit{EndReason::stop};
}

}  // namespace

void note_for_sysop(Visit& v, const std::vector<std::string>& notes) {
  for (const std::string& n : notes) note_problem(v, n);
}

void refuse_unserved_caller(Visit& v, const Settings& settings) {
  if (v.drop_kind == 0) return;
  // Blanks around a name count for nothing here: PCBOARD.SYS pads every name
  // to 20 characters, and "_NONE " would still pass for the marker.
  const std::string_view name = trimmed(text_of(v.caller.name));
  if (name.empty()) {
    note_problem(v, "refused a caller: the drop file gives no name");
    send_away(v, "\nSorry, Your BBS Gave No Name To Play Under\nPlease Tell The Sysop\n");
  }
  if (same_folding_case(name, kNoPlayer)) {
    note_problem(v, "refused a caller named _NONE (the free-slot marker)");
    send_away(v, "\nSorry, _NONE Marks A Free Seat And Is No Name To Play Under\n");
  }
  if (settings.robot.enabled && is_robot_name(settings.robot, name)) {
    note_problem(v, "refused a caller named as a robot player: " + safe_text(name));
    send_away(v, "\nSorry, That Name Belongs To The Door's Robot Player\nPlease Call Again Under Another Name\n");
  }
  if (v.caller.ansi == AnsiSupport::none) {
    note_problem(v, "refused a caller without ANSI: " + safe_text(name));
    send_away(v, "\nSorry, This Game Needs An ANSI Terminal\nPlease Turn On ANSI In Your Terminal Or BBS Settings\n");
  }
}

/*
 * Checks which callers are turned away before play starts and what they are told, and that notes
 * for the sysop reach the local console. refuse_unserved_caller looks at the drop-file kind, the
 * caller's name and ANSI support, and the robot settings; it either returns quietly or sends one
 * message and ends the visit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/admission.h"
#include "store/record.h"
#include "support/door_test.h"

class AdmissionTest : public DoorTest {};

namespace {

// The messages hold no colour codes, since one of them goes to callers whose terminal cannot show
// ANSI.
const char kNoName[] = "\r\nSorry, Your BBS Gave No Name To Play Under\r\nPlease Tell The Sysop\r\n";
const char kNoneName[] = "\r\nSorry, _NONE Marks A Free Seat And Is No Name To Play Under\r\n";
const char kRobotName[] =
    "\r\nSorry, That Name Belongs To The Door's Robot Player\r\nPlease Call Again Under Another Name\r\n";
const char kNoAnsi[] =
    "\r\nSorry, This Game Needs An ANSI Terminal\r\nPlease Turn On ANSI In Your Terminal Or BBS Settings\r\n";

// Builds settings with just the robot part filled in. There must be no more names than
// s.robot.names has room for.
Settings robots(bool enabled, const std::vector<std::string>& names) {
  Settings s;
  s.robot.enabled = enabled;
  s.robot.name_count = static_cast<int>(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) set_text(s.robot.names[i], names[i]);
  return s;
}

}  // namespace

TEST_F(AdmissionTest, CallersTheDoorCannotServeAreToldAndSentAway) {
  struct Case {
    const char* what;
    char drop_kind;
    std::string name;
    AnsiSupport ansi;
    Settings settings;
    std::string message;  // empty: the caller is served
  };
  // A robot name is listed here although robots are off, so the cases show that the switch decides
  // and not the list.
  const Settings off = robots(false, {"Vormel Robot"});
  const Settings on = robots(true, {"Rita Robot", "Otto Robot"});
  // Names are compared without regard to case or trailing blanks, but as a whole: "_NONEx" and
  // "Otto Robots" pass. Unknown ANSI support is let through; only a clear "none" is refused. An
  // empty name is refused too, except for kind 0, where no drop file supplied one.
  const std::vector<Case> cases = {
      {"an ordinary caller", 'D', "Dora Door", AnsiSupport::ansi, off, ""},
      {"ANSI not said", 'D', "Dora Door", AnsiSupport::unknown, off, ""},
      {"the unknown-switch visit has no name and goes on", 0, "", AnsiSupport::unknown, on, ""},
      {"empty name", 'D', "", AnsiSupport::ansi, off, kNoName},
      {"blanks only (a padded PCBOARD.SYS name)", 'P', "                    ", AnsiSupport::unknown, off, kNoName},
      {"_NONE", 'W', "_NONE", AnsiSupport::ansi, off, kNoneName},
      {"_none in lower case", 'D', "_none", AnsiSupport::ansi, off, kNoneName},
      {"_NONE padded with blanks", 'P', "_NONE               ", AnsiSupport::unknown, off, kNoneName},
      {"a name that only starts like the marker", 'D', "_NONEx", AnsiSupport::ansi, off, ""},
      {"a robot's name while robots play", 'D', "Otto Robot", AnsiSupport::ansi, on, kRobotName},
      {"a robot's name in another case", 'D', "RITA ROBOT", AnsiSupport::ansi, on, kRobotName},
      {"a robot's name padded", 'P', "Rita Robot          ", AnsiSupport::unknown, on, kRobotName},
      {"a robot's name while robots are off", 'D', "Vormel Robot", AnsiSupport::ansi, off, ""},
      {"the default robot name when others are configured", 'D', "Vormel Robot", AnsiSupport::ansi, on, ""},
      {"a name close to a robot's", 'D', "Otto Robots", AnsiSupport::ansi, on, ""},
      {"no ANSI", 'D', "Dora Door", AnsiSupport::none, off, kNoAnsi},
      {"no ANSI on CHAIN.TXT", 'W', "Walt", AnsiSupport::none, on, kNoAnsi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    v.reset();
    v.drop_kind = c.drop_kind;
    set_text(v.caller.name, c.name);
    v.caller.ansi = c.ansi;
    // The console is shared by the cases and keeps its notes, so only the growth in their number
    // says anything about this case.
    const std::size_t notes_before = console.notes().size();
    if (c.message.empty()) {
      refuse_unserved_caller(v, c.settings);
      EXPECT_EQ(console.notes().size(), notes_before);
    } else {
      expect_end(EndReason::stop, [&] { refuse_unserved_caller(v, c.settings); });
      // A refusal leaves exactly one note, so that the sysop learns why the caller was sent away.
      EXPECT_EQ(console.notes().size(), notes_before + 1);
    }
    const std::string out = take_output();
    EXPECT_EQ(visible(out), visible(c.message));
    // Plain text: not one escape code goes out.
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
  }
}

TEST_F(AdmissionTest, NotesGoToTheSysopsConsole) {
  note_for_sysop(v, {"first note", "second note"});
  // The notes are checked from the end, so the test does not depend on what the console already
  // held.
  ASSERT_GE(console.notes().size(), 2u);
  EXPECT_EQ(console.notes()[console.notes().size() - 2], "first note");
  EXPECT_EQ(console.notes().back(), "second note");
  // The newest note is also visible on the console's last row.
  EXPECT_EQ(console.row_text(LocalConsole::kRows).substr(0, 11), "second note");
  EXPECT_EQ(take_output(), "");
}

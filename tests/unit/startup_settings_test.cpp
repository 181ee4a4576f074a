/*
 * Checks how the text of vormelin.ini becomes settings and notes. A table pairs input texts with
 * the full set of expected settings and the exact list of notes, and one loop runs each text
 * through parse_settings() and compares both. Expectations start from the defaults and change just
 * the fields a text should move, so a setting that moves by accident fails as well. The fixture
 * tests at the end go through read_settings() instead, which finds the file itself, and cover a
 * file that is absent, one with odd line ends and one named in another letter case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/settings.h"
#include "store/record.h"
#include "support/door_test.h"

namespace {

// The settings a case expects, as plain values.
struct Want {
  // In milliseconds, while the file gives minutes: the default of 5 minutes is 5 * 60000 = 300000.
  // A value of 0 means no idle limit.
  int idle_ms = 300000;
  bool honour_time_left = true;
  bool enabled = false;
  std::vector<std::string> names = {"Vormel Robot"};
  RobotStrength strength = RobotStrength::medium;
  int join_after_days = 1;
  bool hall_of_fame = true;
};

// One row of the table. The notes must match in number, order and wording, so an empty list also
// states that the text is accepted without complaint.
struct Case {
  const char* what;
  // A std::string and not a char pointer, because the NUL case passes its length of 40 by hand; a
  // plain literal would end at the first NUL, after 24 bytes, and test nothing.
  std::string text;
  Want want;
  std::vector<std::string> notes;
};

// Takes its Want by value, so the shared defaults stay as they are from row to row. The change is
// a plain function pointer, which accepts only lambdas without captures; kLong29 can still be used
// in one because it lives at namespace scope.
Want with(Want w, void (*change)(Want&)) {
  change(w);
  return w;
}

// Compares field by field, so a failure names the setting that is off.
void expect_settings(const SettingsRead& got, const Want& want) {
  EXPECT_EQ(got.settings.door.idle_ms, want.idle_ms);
  EXPECT_EQ(got.settings.door.honour_time_left, want.honour_time_left);
  EXPECT_EQ(got.settings.robot.enabled, want.enabled);
  // An ASSERT because the loop below indexes want.names by the count that was read. It leaves this
  // helper only; the calling test goes on.
  ASSERT_EQ(got.settings.robot.name_count, static_cast<int>(want.names.size()));
  for (int i = 0; i < kMaxRobotNames; ++i) {
    // Entries past the count are expected to be empty, not merely unused.
    const std::string name = i < got.settings.robot.name_count ? want.names[static_cast<std::size_t>(i)] : "";
    // A reference to an array of exactly 30 chars: the test stops compiling if the field changes
    // size, and sizeof gives 30 and not the size of a pointer.
    const char(&field)[30] = got.settings.robot.names[i];
    // Compares all 30 bytes, so text left behind after the terminating NUL is caught. An expected
    // name must not be longer than 30, or the unsigned subtraction wraps.
    EXPECT_EQ(std::string(field, sizeof field), name + std::string(30 - name.size(), '\0')) << i;
  }
  EXPECT_EQ(static_cast<int>(got.settings.robot.strength), static_cast<int>(want.strength));
  EXPECT_EQ(got.settings.robot.join_after_days, want.join_after_days);
  EXPECT_EQ(got.settings.robot.hall_of_fame, want.hall_of_fame);
}

// The two sides of the length limit: a 30-byte field needs one byte for its NUL, so 29 characters
// fit and 30 are refused.
const std::string kLong30(30, 'r');
const std::string kLong29(29, 'r');

}  // namespace

TEST(Settings, ReadsTheFileAsWritten) {
  const Want defaults;
  // Rows fall into three groups: texts read as meant, lines ignored with a note, and bad values
  // that give a note and the default. A bad value resets its key even after a good one: strength
  // weak and then wild ends as medium, not weak.
  const std::vector<Case> cases = {
      {"empty file: every default", "", defaults, {}},
      {"the robot example, inline comments",
       "[robot]\n"
       "enabled = yes\n"
       "names = Rita Robot, Otto Robot   ; one to three names, each at most 29 characters\n"
       "strength = strong                ; strong | medium | weak\n"
       "join_after_days = 1              ; a game waiting this many whole days gets a robot\n",
       with(defaults,
            [](Want& w) {
              w.enabled = true;
              // The inline comment after these names holds a comma of its own, so it has to be cut
              // off before the list is split, or a third name would appear. The ';' there follows
              // blanks; in the Semi;Colon row it touches the text and stays in the value.
              w.names = {"Rita Robot", "Otto Robot"};
              w.strength = RobotStrength::strong;
            }),
       {}},
      {"door section", "[door]\nidle_minutes = 10\nhonour_time_left = no\n",
       with(defaults,
            [](Want& w) {
              // 10 minutes * 60000 = 600000 ms. The rows below test the ends of the range: 1440
              // minutes give 86400000, which still fits a 32-bit int, and 0.0000001 minutes, about
              // 0.006 ms, must become 1, since rounding to 0 would switch the limit off.
              w.idle_ms = 600000;
              w.honour_time_left = false;
            }),
       {}},
      {"idle limit off", "[door]\nidle_minutes = 0\n", with(defaults, [](Want& w) { w.idle_ms = 0; }), {}},
      {"idle limit in seconds for tests", "[door]\nidle_minutes = 0.05\n",
       with(defaults, [](Want& w) { w.idle_ms = 3000; }), {}},
      {"idle limit a day at most", "[door]\nidle_minutes = 1440\n",
       with(defaults, [](Want& w) { w.idle_ms = 86400000; }), {}},
      {"a tiny idle limit is still a limit", "[door]\nidle_minutes = 0.0000001\n",
       with(defaults, [](Want& w) { w.idle_ms = 1; }), {}},
      {"case of sections, keys and words does not count", "[ROBOT]\nEnabled = YES\nStrength = Weak\n[Door]\nHONOUR_TIME_LEFT = No\n",
       with(defaults,
            [](Want& w) {
              w.enabled = true;
              w.strength = RobotStrength::weak;
              w.honour_time_left = false;
            }),
       {}},
      {"CR LF, comment lines, indented keys, blank lines",
       "; VORMELIN settings\r\n# also a comment\r\n\r\n[robot]\r\n   enabled = yes\r\n\tjoin_after_days = 3\r\n",
       with(defaults,
            [](Want& w) {
              // The CR of each CR LF must not stay on the value, as "yes" with a CR behind it
              // would not be a yes.
              w.enabled = true;
              w.join_after_days = 3;
            }),
       {}},
      {"three names, blanks trimmed, 29 characters fit", "[robot]\nnames =  A ,B," + kLong29 + "  \n",
       with(defaults, [](Want& w) { w.names = {"A", "B", kLong29}; }), {}},
      {"a ';' inside a value is part of it", "[robot]\nnames = Semi;Colon\n",
       with(defaults, [](Want& w) { w.names = {"Semi;Colon"}; }), {}},
      {"join after 0 days", "[robot]\njoin_after_days = 0\n", with(defaults, [](Want& w) { w.join_after_days = 0; }),
       {}},
      {"robots out of the hall of fame", "[robot]\nHall_Of_Fame = NO\n",
       with(defaults, [](Want& w) { w.hall_of_fame = false; }), {}},
      {"hall of fame neither yes nor no", "[robot]\nhall_of_fame = maybe\n", defaults,
       {"vormelin.ini: [robot] hall_of_fame = \"maybe\" is not yes or no; yes is used"}},
      {"the last of a key given twice holds", "[robot]\nstrength = weak\nstrength = strong\n",
       with(defaults, [](Want& w) { w.strength = RobotStrength::strong; }), {}},
      {"line ends of a CR alone: read, with a note", "[robot]\renabled = yes\rstrength = weak\r",
       with(defaults,
            [](Want& w) {
              // Three CRs stand alone here, after the section and after each of the two settings,
              // hence the 3 in the note.
              w.enabled = true;
              w.strength = RobotStrength::weak;
            }),
       {"vormelin.ini: 3 line ends are a CR alone; each is read as a line end (save it with LF or CR LF)"}},
      {"a NUL byte ends what is read, with a note",
       std::string("[robot]\r\nenabled = yes\r\n\0[\0d\0o\0o\0r\0]\0\r\0\n", 40),
       with(defaults, [](Want& w) { w.enabled = true; }),
       {"vormelin.ini line 3 holds a NUL byte (is it saved as UTF-16? save it as plain text); the file is read up "
        "to it"}},
      // Ignored with a note.
      {"unknown key", "[door]\ncolour = red\n", defaults, {"vormelin.ini: [door] colour is not a setting; ignored"}},
      {"unknown section noted once", "[sound]\nbeep = yes\nvolume = 3\n[robot]\nenabled = yes\n",
       with(defaults, [](Want& w) { w.enabled = true; }), {"vormelin.ini: section [sound] is not known; ignored"}},
      {"key before any section", "enabled = yes\n", defaults,
       {"vormelin.ini: enabled stands before any [section]; ignored"}},
      {"a line that is no setting", "[robot]\nenabled = yes\njust words\nstrength = weak\n",
       with(defaults,
            [](Want& w) {
              w.enabled = true;
              w.strength = RobotStrength::weak;
            }),
       {"vormelin.ini line 3 is not a [section] or key = value; ignored"}},
      {"an over-long line", "[robot]\nnames = " + std::string(300, 'x') + "\nenabled = yes\n",
       with(defaults, [](Want& w) { w.enabled = true; }), {"vormelin.ini line 2 is too long; ignored"}},
      // Bad values: a note and the default.
      {"yes/no", "[robot]\nenabled = maybe\n", defaults,
       {"vormelin.ini: [robot] enabled = \"maybe\" is not yes or no; no is used"}},
      {"honour_time_left", "[door]\nhonour_time_left = 1\n", defaults,
       {"vormelin.ini: [door] honour_time_left = \"1\" is not yes or no; yes is used"}},
      {"idle minutes not a number", "[door]\nidle_minutes = five\n", defaults,
       {"vormelin.ini: [door] idle_minutes = \"five\" is not a number of minutes (0 to 1440); 5 is used"}},
      {"idle minutes negative", "[door]\nidle_minutes = -1\n", defaults,
       {"vormelin.ini: [door] idle_minutes = \"-1\" is not a number of minutes (0 to 1440); 5 is used"}},
      {"idle minutes over a day", "[door]\nidle_minutes = 1440.5\n", defaults,
       {"vormelin.ini: [door] idle_minutes = \"1440.5\" is not a number of minutes (0 to 1440); 5 is used"}},
      {"idle minutes with a unit", "[door]\nidle_minutes = 5 min\n", defaults,
       {"vormelin.ini: [door] idle_minutes = \"5 min\" is not a number of minutes (0 to 1440); 5 is used"}},
      {"idle minutes half a number", "[door]\nidle_minutes = 3.\n", defaults,
       {"vormelin.ini: [door] idle_minutes = \"3.\" is not a number of minutes (0 to 1440); 5 is used"}},
      {"escape codes in a note are shown as '?'", "[door]\nidle_minutes = \x1b[2J\n[\x1b]0;x\x07]\nk = v\n", defaults,
       {"vormelin.ini: [door] idle_minutes = \"?[2J\" is not a number of minutes (0 to 1440); 5 is used",
        "vormelin.ini: section [?] is not known; ignored"}},
      {"strength", "[robot]\nstrength = mighty\n", defaults,
       {"vormelin.ini: [robot] strength = \"mighty\" is not expert, strong, medium or weak; medium is used"}},
      {"join after days negative", "[robot]\njoin_after_days = -2\n", defaults,
       {"vormelin.ini: [robot] join_after_days = \"-2\" is not a whole number of days; 1 is used"}},
      {"join after days a fraction", "[robot]\njoin_after_days = 1.5\n", defaults,
       {"vormelin.ini: [robot] join_after_days = \"1.5\" is not a whole number of days; 1 is used"}},
      {"a bad value after a good one gives the default",
       "[robot]\nstrength = weak\nstrength = wild\nnames = A\nnames = ,\n", defaults,
       {"vormelin.ini: [robot] strength = \"wild\" is not expert, strong, medium or weak; medium is used",
        "vormelin.ini: [robot] names = \",\" is not one to three different names of at most 29 characters; "
        "Vormel Robot is used"}},
  };
  // Starts with the quote that closes the shown value, so that the value can be put straight in
  // front of it.
  const char* kNamesNote =
      "\" is not one to three different names of at most 29 characters; Vormel Robot is used";
  // Each entry breaks one rule: too many names, an empty one in the middle, no name, 30
  // characters, the same name but for case, a control character. As for "_none", it equals, but
  // for case, the _NONE that stands in a game record's empty player slots.
  const std::vector<std::string> bad_names = {"A, B, C, D", "A,,B", "", kLong30, "Rita, rita", "_none",
                                              "Tab\tName"};
  std::vector<Case> all = cases;
  for (const auto& n : bad_names) {
    std::string shown = n;  // the note shows a tab as '?'
    for (char& ch : shown) {
      if (ch == '\t') ch = '?';
    }
    // A bad list is refused as a whole: "A, B, C, D" gives the default name, not its first three.
    all.push_back({"bad names", "[robot]\nnames = " + n + "\n", defaults,
                   {"vormelin.ini: [robot] names = \"" + shown + kNamesNote}});
  }
  for (const auto& c : all) {
    // Failures inside expect_settings() report that helper's line, so the trace is what tells
    // which row failed.
    SCOPED_TRACE(std::string(c.what) + ": " + c.text);
    const SettingsRead got = parse_settings(c.text);
    expect_settings(got, c.want);
    EXPECT_EQ(got.notes, c.notes);
  }
}

class SettingsFileTest : public DoorTest {};

TEST_F(SettingsFileTest, WithoutTheFileEveryDefaultHolds) {
  // Nothing has been written before this call, so a missing file counts as a normal start and
  // gives no note.
  const SettingsRead got = read_settings();
  expect_settings(got, Want{});
  EXPECT_TRUE(got.notes.empty());
}

TEST_F(SettingsFileTest, LineEndsOfACrAloneAreReadAndNoted) {
  // The Ctrl-Z (0x1a) ends the text. Four CRs are in the bytes, but the one after [door] lies
  // behind the Ctrl-Z, so the note counts 3.
  write_file("vormelin.ini", "[robot]\renabled = yes\rnames = Otto\r\x1a[door]\r");
  const SettingsRead got = read_settings();
  EXPECT_TRUE(got.settings.robot.enabled);
  EXPECT_EQ(std::string(text_of(got.settings.robot.names[0])), "Otto");
  EXPECT_EQ(got.notes, std::vector<std::string>{"vormelin.ini: 3 line ends are a CR alone; each is read as a line end "
                                                "(save it with LF or CR LF)"});
}

TEST_F(SettingsFileTest, FoundWhateverTheCaseOfItsName) {
  // The notes spell the name in lower case; on a case-sensitive file system this file is found
  // only by a search that ignores case.
  write_file("VORMELIN.INI", "[robot]\r\nenabled = yes\r\nnames = Otto\r\n");
  const SettingsRead got = read_settings();
  EXPECT_TRUE(got.settings.robot.enabled);
  EXPECT_EQ(std::string(text_of(got.settings.robot.names[0])), "Otto");
  EXPECT_TRUE(got.notes.empty());
}

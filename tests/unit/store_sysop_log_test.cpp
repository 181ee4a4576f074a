/*
 * Checks the sysop's log: how one line is built from a time, a place, a name and a text, and how a
 * visit's events are appended to VORMELIN.LOG with the node, port or "local" that the caller has
 * at that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/sysop_log.h"
#include "support/door_test.h"
#include "visit.h"

namespace {

class SysopLogTest : public DoorTest {};

}  // namespace

TEST(SysopLogLine, FourTabSeparatedFieldsWithNothingThatActsOnATerminal) {
  LocalTime t;
  t.year = 2026;
  t.month = 3;
  t.day = 2;
  t.hour = 9;
  t.minute = 5;
  t.second = 7;
  EXPECT_EQ(sysop_log_line(t, "node 3", "ALICE SMITH", "played QUIZ in game 4 for 44 points"),
            "2026-03-02 09:05:07\tnode 3\tALICE SMITH\tplayed QUIZ in game 4 for 44 points\n");
  // ESC, 0x7F, 0xFF, tab and newline each become one ?, so text from a caller cannot add a field
  // or split the line.
  EXPECT_EQ(sysop_log_line(t, "COM1:", "EVIL\x1b[2J\x7f\xff", "a\tb\nc"),
            "2026-03-02 09:05:07\tCOM1:\tEVIL?[2J??\ta?b?c\n");
}

TEST_F(SysopLogTest, EventsOfAVisitAreAppendedWithWhereTheCallerCameIn) {
  set_text(v.caller.name, "ALICE");
  log_event(v, "visit started (DOOR.SYS)");
  set_text(v.caller.port, "COM2:");
  log_event(v, "created game 1 (English)");
  // The node number wins over the port, which is still COM2: here.
  v.caller.node = 4;
  note_problem(v, "GAME001.DAT: rename: Permission denied");
  note_problem(v, "");  // nothing to say, nothing written
  EXPECT_EQ(read_file("VORMELIN.LOG"),
            "1994-12-26 12:00:00\tlocal\tALICE\tvisit started (DOOR.SYS)\r\n"
            "1994-12-26 12:00:00\tCOM2:\tALICE\tcreated game 1 (English)\r\n"
            "1994-12-26 12:00:00\tnode 4\tALICE\tproblem: GAME001.DAT: rename: Permission denied\r\n");
  ASSERT_EQ(console.notes().size(), 1u);
}

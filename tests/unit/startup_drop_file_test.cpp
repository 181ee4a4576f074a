/*
 * Checks how a drop file, which a BBS writes to hand a caller over to a door, becomes caller data.
 * Helpers build the contents of each layout as strings, and tables pair such contents with the
 * values expected. One path goes through the fixture: set v.drop_kind, write a file, call
 * read_drop_file, then look at v.caller and the output. The other hands a string straight to
 * parse_drop_file, without disk or terminal. A separate table checks how the switch and the file
 * name together choose the layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/drop_file.h"
#include "support/door_test.h"
#include "support/drop_files.h"

class DropFileTest : public DoorTest {};

namespace {

std::string join(const std::vector<std::string>& lines, const std::string& end) { return join_lines(lines, end); }

// A DOOR.SYS of n lines: port, speed on line 5, full name on line 10 and the
// name the door uses on line 36.
std::vector<std::string> door_lines(int n, std::string port, std::string speed, std::string name) {
  return door_sys_lines(n, port, speed, name, "Full Name");
}

std::vector<std::string> chain_lines(std::string name, std::string l20, std::string l21) {
  std::vector<std::string> l(30, "0");
  l[1] = name;
  l[19] = l20;
  l[20] = l21;
  return l;
}

// Builds a fixed-offset record: speed at bytes 19 to 22, name at 84 to 103, port at 125. speed4
// must be exactly 4 characters and name20 exactly 20, because replace() with another length shifts
// the bytes behind it. A length under 128 cuts the record short: 90 leaves bytes 84 to 89 of the
// name, so "Cut Short" is read as "Cut Sh" and the port is gone.
std::string pcboard(std::string speed4, std::string name20, char port, std::size_t length = 128) {
  std::string b(128, ' ');
  b.replace(19, 4, speed4);
  b.replace(84, 20, name20);
  b[125] = port;
  b.resize(length);
  return b;
}

// The expected strings are given without their NUL padding; the test adds it up to the size of
// each field.
struct Case {
  const char* what;
  char kind;
  std::string file;
  std::string name, port, speed;
};

}  // namespace

TEST_F(DropFileTest, ReadsTheThreeLayoutsAsBbsPackagesWriteThem) {
  auto d52 = door_lines(52, "COM2:", "19200", "Dora Door");
  std::string mixed;
  for (std::size_t i = 0; i < d52.size(); ++i) mixed += d52[i] + (i % 2 ? "\r\n" : "\n");
  const std::vector<Case> cases = {
      {"DOOR.SYS, CR LF", 'D', join(d52, "\r\n"), "Dora Door", "COM2:", "19200"},
      {"DOOR.SYS, LF only", 'D', join(d52, "\n"), "Dora Door", "COM2:", "19200"},
      {"DOOR.SYS, mixed line ends", 'D', mixed, "Dora Door", "COM2:", "19200"},
      {"DOOR.SYS, COM4 without colon and KB for a speed", 'D',
       join(door_lines(52, "COM4", "KB", "Kay Bee"), "\r\n"), "Kay Bee", "COM4", "KB"},
      {"DOOR.SYS, local COM0:", 'D', join(door_lines(52, "COM0:", "0", "Local"), "\r\n"), "Local", "COM0:", "0"},
      {"DOOR.SYS, numbers padded with blanks", 'D', join(door_lines(52, " COM1: ", "  2400  ", "Pad"), "\r\n"), "Pad",
       "COM1:", "2400"},
      {"DOOR.SYS, 31 lines: name from line 10", 'D', join(door_lines(31, "COM1:", "9600", ""), "\r\n"), "Full Name",
       "COM1:", "9600"},
      {"DOOR.SYS, 31 lines padded with blank lines", 'D',
       join(door_lines(31, "COM1:", "9600", ""), "\r\n") + "\r\n\r\n\r\n\r\n\r\n\r\n", "Full Name", "COM1:", "9600"},
      {"DOOR.SYS, over-long fields cut", 'D',
       join(door_lines(52, "COM12345:", "1234567", std::string(40, 'n')), "\r\n"), std::string(29, 'n'), "COM12",
       "12345"},
      {"DOOR.SYS, ends after line 3", 'D', "COM1:\r\n1\r\n2\r\n", "", "COM1:", ""},
      {"DOOR.SYS, ends inside line 1 without a line end", 'D', "COM", "", "COM", ""},
      {"DOOR.SYS, Ctrl-Z before line 36 ends the text", 'D',
       join(door_lines(35, "COM2:", "19200", ""), "\r\n") + "\x1a" + "Hidden\r\n", "Full Name", "COM2:", "19200"},
      {"CHAIN.TXT, name with a blank", 'W', join(chain_lines("Walt Chain", "2400", "1"), "\n"), "Walt Chain", "1",
       "2400"},
      {"CHAIN.TXT, two words on line 20", 'W', join(chain_lines("Wa", "14400 3", "9"), "\r\n"), "Wa", "3", "14400"},
      {"CHAIN.TXT, ends after line 2", 'W', "1\nShort File", "Short File", "", ""},
      {"PCBOARD.SYS", 'P', pcboard("9600", "Pat Board           ", '2'), "Pat Board           ", "2", "9600"},
      {"PCBOARD.SYS, ten letters and ten blanks", 'P', pcboard("2400", "ABCDEFGHIJ          ", '1'),
       "ABCDEFGHIJ          ", "1", "2400"},
      {"PCBOARD.SYS, binary port byte", 'P', pcboard("9600", "Bin Port            ", '\x01'),
       "Bin Port            ", "1", "9600"},
      {"PCBOARD.SYS, ends inside the name", 'P', pcboard("9600", "Cut Short           ", '3', 90), "Cut Sh", "",
       "9600"},
      {"PCBOARD.SYS, ten bytes", 'P', std::string(10, 'x'), "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // DROP.FIL matches none of the names that select another layout under 'D', so the kind alone
    // decides here.
    write_file("DROP.FIL", c.file);
    v.drop_kind = c.kind;
    read_drop_file(v, "DROP.FIL");
    // The whole array is compared, not just the text up to the first NUL. v lives on from case to
    // case, so the 29 letters of the over-long name would show up in the next case, which expects
    // 30 NULs, if the reader left old bytes behind. An expected name over 30 characters would make
    // the size_t subtraction wrap round.
    EXPECT_EQ(std::string(v.caller.name, sizeof v.caller.name), c.name + std::string(30 - c.name.size(), '\0'));
    EXPECT_EQ(std::string(v.caller.port, sizeof v.caller.port), c.port + std::string(6 - c.port.size(), '\0'));
    EXPECT_EQ(std::string(v.caller.speed, sizeof v.caller.speed), c.speed + std::string(6 - c.speed.size(), '\0'));
  }
  // Checked once after the loop, so a single byte sent to the caller by any of the cases fails
  // here.
  EXPECT_EQ(take_output(), "");
}

// The path does not exist, so an attempt to open it would end the door as in
// MissingFileStopsWithoutWaiting. A plain return with an empty name shows that kind 0 is turned
// away first.
TEST_F(DropFileTest, UnknownKindOpensNothing) {
  v.drop_kind = 0;
  read_drop_file(v, "no/such/file");
  EXPECT_EQ(v.caller.name[0], 0);
  EXPECT_EQ(take_output(), "");
}

TEST_F(DropFileTest, MissingFileStopsWithoutWaiting) {
  // An empty path, a file that this test never wrote, and a directory must all count as missing.
  for (const char* path : {"", "DOOR.SYS", "."}) {
    SCOPED_TRACE(path);
    v.drop_kind = 'D';
    // This key is bait: if the door paused for a key after its message, the x would be used up and
    // the count of keys left would be 0.
    keys("x");
    expect_end(EndReason::stop, [&] { read_drop_file(v, path); });
    EXPECT_EQ(take_output(), "\r\nCan't find drop file");
    EXPECT_EQ(term.keys_left(), 1u);
    // Takes the x off again, so the next path starts with no key waiting.
    term.read_key();
  }
}

// Upper and lower case count the same, in the switch and in the name, and only the part after the
// last slash is looked at: "DOOR32.SYS/DOOR.SYS" is a DOOR.SYS. The whole name has to match, so
// MYDOOR32.SYS and DOOR32.SYS.OLD do not count as DOOR32.SYS. DORINFO takes exactly one digit or
// letter before .DEF; none, two, or an underscore fall back to DOOR.SYS. A switch without its dash
// gives no layout.
TEST(DropLayout, SwitchAndFileNamePickTheLayout) {
  struct Case {
    std::string sw;
    std::string path;
    DropLayout layout;
  };
  const Case cases[] = {
      {"-W", "CHAIN.TXT", DropLayout::chain_txt},
      {"-w", "/bbs/node1/chain.txt", DropLayout::chain_txt},
      {"-P", "PCBOARD.SYS", DropLayout::pcboard_sys},
      {"-D", "DOOR.SYS", DropLayout::door_sys},
      {"-d", "/bbs/node3/door.sys", DropLayout::door_sys},
      {"-D", "DOOR32.SYS", DropLayout::door32_sys},
      {"-D", "/sbbs/node2/door32.sys", DropLayout::door32_sys},
      {"-D", "Door32.Sys", DropLayout::door32_sys},
      {"-D", "DORINFO1.DEF", DropLayout::dorinfo},
      {"-D", "/bbs/dorinfo9.def", DropLayout::dorinfo},
      {"-D", "DORINFOA.DEF", DropLayout::dorinfo},
      {"-D", "dorinfoz.def", DropLayout::dorinfo},
      // Anything else with -D is the DOOR.SYS layout, as it always was.
      {"-D", "DORINFO.DEF", DropLayout::door_sys},
      {"-D", "DORINFO10.DEF", DropLayout::door_sys},
      {"-D", "DORINFO_.DEF", DropLayout::door_sys},
      {"-D", "DOOR32.SYS.OLD", DropLayout::door_sys},
      {"-D", "DOOR32.SYS/DOOR.SYS", DropLayout::door_sys},
      {"-D", "MYDOOR32.SYS", DropLayout::door_sys},
      {"-D", "", DropLayout::door_sys},
      // Only -D looks at the name.
      {"-W", "DOOR32.SYS", DropLayout::chain_txt},
      {"-P", "DORINFO1.DEF", DropLayout::pcboard_sys},
      {"-X", "DOOR32.SYS", DropLayout::none},
      {"D", "DOOR.SYS", DropLayout::none},
  };
  for (const auto& c : cases) {
    // Two steps are tested as one: the switch gives the kind, then kind and path give the layout.
    // The switch and path are added to the message to tell which row failed.
    EXPECT_EQ(drop_layout(drop_kind_from_switch(c.sw), c.path), c.layout) << c.sw << " " << c.path;
  }
}

namespace {

// Rows leave out comm_type and comm_handle where the layout has no such lines, and the defaults
// then require both to be 0. When no time is found, time_left_known is false and seconds_left must
// be 0; a node of 0 stands for none found.
struct Extras {
  const char* what;
  DropLayout layout;
  std::string file;
  std::string name, port, speed;
  bool time_left_known;
  int seconds_left;
  AnsiSupport ansi;
  int node;
  int comm_type = 0;
  long long comm_handle = 0;
};

// Fills up with "0" lines, or cuts, to exactly n lines.
std::string numbered(std::vector<std::string> lines, std::size_t n, const std::string& end = "\r\n") {
  lines.resize(n, "0");
  return join(lines, end);
}

// A 52-line DOOR.SYS as the GAP documents show it.
std::string gap_door_sys(const std::string& node, const std::string& seconds, const std::string& minutes,
                         const std::string& graphics) {
  std::vector<std::string> l = door_lines(52, "COM1:", "19200", "Stud");
  l[1] = "2400";
  l[2] = "8";
  l[3] = node;
  l[17] = seconds;
  l[18] = minutes;
  l[19] = graphics;
  return join(l, "\r\n");
}

// A 31-line CHAIN.TXT with the ANSI flag on line 14 and the seconds left on
// line 16.
std::string wwiv_chain_txt(const std::string& ansi, const std::string& seconds) {
  std::vector<std::string> l = chain_lines("EDITOR", "2400", "1");
  l.resize(31, "0");
  l[0] = "27";
  l[2] = "Bob Marx";
  l[8] = "80";
  l[9] = "25";
  l[13] = ansi;
  l[15] = seconds;
  return join(l, "\r\n");
}

// Puts the graphics letter at byte 11, the minutes at 109 and 110, and the node at 111.
std::string pcboard_extras(char graphics, int minutes, char node, std::size_t length = 128) {
  std::string b = pcboard("9600", "Pat Board           ", '2');
  b[11] = graphics;
  // The minutes are stored low byte first: 300 is 0x012C, so byte 109 is 0x2C and byte 110 is
  // 0x01, and the test expects 300 * 60 = 18000 seconds. A record cut to 110 bytes keeps only the
  // low byte, and its time must then count as unknown.
  b[109] = static_cast<char>(minutes & 0xff);
  b[110] = static_cast<char>((minutes >> 8) & 0xff);
  b[111] = node;
  b.resize(length);
  return b;
}

// DOOR32.SYS: comm type, handle, baud, BBS, record, real name, alias,
// security, minutes left, emulation, node.
std::string door32(const std::string& type, const std::string& handle, const std::string& real,
                   const std::string& alias, const std::string& minutes, const std::string& emulation,
                   const std::string& node) {
  // The baud line is fixed at 115200, six digits for a field that holds five and a NUL, so the
  // DOOR32.SYS cases expect "11520".
  return join({type, handle, "115200", "Mystic BBS v1.12", "1", real, alias, "20", minutes, emulation, node}, "\r\n");
}

// DORINFO1.DEF: BBS, sysop first and last name, port, line settings,
// reserved, caller first and last name, town, graphics, level, minutes left.
std::string dorinfo(const std::string& first, const std::string& last, const std::string& graphics,
                    const std::string& minutes) {
  // The port has no colon here, and the speed is the first word of "2400 BAUD,N,8,1".
  return join({"Dix Bates Gates BBS", "Dick", "Dennison", "COM1", "2400 BAUD,N,8,1", "0", first, last,
               "Middletown NY", graphics, "10", minutes, "-1"},
              "\r\n");
}

}  // namespace

TEST(DropFileExtras, ReadsTimeLeftAnsiNodeAndLineFromEachLayout) {
  using A = AnsiSupport;
  // Times end up in seconds: a blank seconds line in DOOR.SYS falls back to the minutes, 45 giving
  // 2700, a negative count becomes 0 but stays known, and "3540.00" loses its fraction. RIP and
  // Avatar callers count as ANSI, while 7E says nothing either way. A PCBOARD.SYS node may be a
  // raw byte or a digit, and a blank is none. DOOR32.SYS uses the real name if the alias is empty,
  // and its handle is also the port text. DORINFO names are trimmed and joined by one blank, with
  // none added when the last name is empty.
  const std::vector<Extras> cases = {
      {"DOOR.SYS, graphics caller on node 1", DropLayout::door_sys, gap_door_sys("1", "7560", "126", "GR"), "Stud",
       "COM1:", "19200", true, 7560, A::ansi, 1},
      {"DOOR.SYS, NG caller on node 12", DropLayout::door_sys, gap_door_sys("12", "600", "10", "NG"), "Stud", "COM1:",
       "19200", true, 600, A::none, 12},
      {"DOOR.SYS, lower-case gr", DropLayout::door_sys, gap_door_sys("1", "60", "1", "gr"), "Stud", "COM1:", "19200",
       true, 60, A::ansi, 1},
      {"DOOR.SYS, RIP terminal shows ANSI", DropLayout::door_sys, gap_door_sys("1", "60", "1", "RIP"), "Stud",
       "COM1:", "19200", true, 60, A::ansi, 1},
      {"DOOR.SYS, 7E caller says nothing of ANSI", DropLayout::door_sys, gap_door_sys("1", "60", "1", "7E"), "Stud",
       "COM1:", "19200", true, 60, A::unknown, 1},
      {"DOOR.SYS, no seconds: minutes of line 19", DropLayout::door_sys, gap_door_sys("2", "", "45", "GR"), "Stud",
       "COM1:", "19200", true, 2700, A::ansi, 2},
      {"DOOR.SYS, no time at all", DropLayout::door_sys, gap_door_sys("", "", "", ""), "Stud", "COM1:", "19200",
       false, 0, A::unknown, 0},
      {"DOOR.SYS, negative seconds: none left", DropLayout::door_sys, gap_door_sys("1", "-5", "0", "GR"), "Stud",
       "COM1:", "19200", true, 0, A::ansi, 1},
      {"DOOR.SYS, 31 lines still carry time and graphics", DropLayout::door_sys,
       numbered({"COM2:", "9600", "8", "3", "9600", "Y", "Y", "Y", "Y", "Short Form", "Town", "1", "2", "PW", "10",
                 "5", "01/01/99", "1800", "30", "GR"},
                31),
       "Short Form", "COM2:", "9600", true, 1800, A::ansi, 3},
      {"CHAIN.TXT, ANSI and seconds", DropLayout::chain_txt, wwiv_chain_txt("1", "86220"), "EDITOR", "1", "2400",
       true, 86220, A::ansi, 0},
      {"CHAIN.TXT, seconds written with a fraction", DropLayout::chain_txt, wwiv_chain_txt("1", "3540.00"), "EDITOR",
       "1", "2400", true, 3540, A::ansi, 0},
      {"CHAIN.TXT, no ANSI", DropLayout::chain_txt, wwiv_chain_txt("0", "600"), "EDITOR", "1", "2400", true, 600,
       A::none, 0},
      {"CHAIN.TXT, ends before line 14", DropLayout::chain_txt, "1\r\nShort\r\n", "Short", "", "", false, 0,
       A::unknown, 0},
      {"PCBOARD.SYS, graphics, 45 minutes, binary node 3", DropLayout::pcboard_sys, pcboard_extras('Y', 45, '\x03'),
       "Pat Board           ", "2", "9600", true, 2700, A::ansi, 3},
      {"PCBOARD.SYS, no graphics, digit node", DropLayout::pcboard_sys, pcboard_extras('N', 5, '7'),
       "Pat Board           ", "2", "9600", true, 300, A::none, 7},
      {"PCBOARD.SYS, 7E1 caller, no node", DropLayout::pcboard_sys, pcboard_extras('7', 300, ' '),
       "Pat Board           ", "2", "9600", true, 18000, A::unknown, 0},
      {"PCBOARD.SYS, ends before the minutes", DropLayout::pcboard_sys, pcboard_extras('Y', 45, '1', 110),
       "Pat Board           ", "", "9600", false, 0, A::ansi, 0},
      {"DOOR32.SYS, telnet socket 7", DropLayout::door32_sys, door32("2", "7", "Joe Caller", "Joey", "90", "1", "3"),
       "Joey", "7", "11520", true, 5400, A::ansi, 3, 2, 7},
      {"DOOR32.SYS, local, ASCII", DropLayout::door32_sys, door32("0", "0", "Sy Sop", "Sysop", "60", "0", "1"), "Sysop",
       "0", "11520", true, 3600, A::none, 1, 0, 0},
      {"DOOR32.SYS, serial, Avatar", DropLayout::door32_sys, door32("1", "1044", "Ann", "Ann A", "5", "2", "2"),
       "Ann A", "1044", "11520", true, 300, A::ansi, 2, 1, 1044},
      {"DOOR32.SYS, no alias: the real name", DropLayout::door32_sys, door32("2", "5", "Real Name", "", "10", "1", "4"),
       "Real Name", "5", "11520", true, 600, A::ansi, 4, 2, 5},
      {"DOOR32.SYS, LF only, ends after the alias", DropLayout::door32_sys, "2\n9\n38400\nBBS\n1\nR N\nAlias\n",
       "Alias", "9", "38400", false, 0, A::unknown, 0, 2, 9},
      {"DORINFO1.DEF, first and last name", DropLayout::dorinfo, dorinfo("Jose", "Canseco", "1", "60"),
       "Jose Canseco", "COM1", "2400", true, 3600, A::ansi, 0},
      {"DORINFO1.DEF, alias as a first name alone", DropLayout::dorinfo, dorinfo("Zorro", "", "0", "15"), "Zorro",
       "COM1", "2400", true, 900, A::none, 0},
      {"DORINFO1.DEF, blanks around the names", DropLayout::dorinfo, dorinfo(" Jo ", " Lee ", "2", "1"), "Jo Lee",
       "COM1", "2400", true, 60, A::ansi, 0},
      {"DORINFO1.DEF, LF only, ends after the town", DropLayout::dorinfo,
       "BBS\nS\nO\nCOM0\n0 BAUD,N,8,1\n0\nLocal\nCaller\nHere\n", "Local Caller", "COM0", "0", false, 0, A::unknown,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CallerInfo got = parse_drop_file(c.layout, c.file);
    EXPECT_EQ(got.layout, c.layout);
    // As in the fixture test, the padding behind the text has to be NUL up to the end of the
    // field.
    EXPECT_EQ(std::string(got.name, sizeof got.name), c.name + std::string(30 - c.name.size(), '\0'));
    EXPECT_EQ(std::string(got.port, sizeof got.port), c.port + std::string(6 - c.port.size(), '\0'));
    EXPECT_EQ(std::string(got.speed, sizeof got.speed), c.speed + std::string(6 - c.speed.size(), '\0'));
    EXPECT_EQ(got.time_left_known, c.time_left_known);
    EXPECT_EQ(got.seconds_left, c.seconds_left);
    EXPECT_EQ(static_cast<int>(got.ansi), static_cast<int>(c.ansi));
    EXPECT_EQ(got.node, c.node);
    EXPECT_EQ(got.comm_type, c.comm_type);
    EXPECT_EQ(got.comm_handle, c.comm_handle);
  }
}

TEST_F(DropFileTest, ReadsTheNewLayoutsByFileName) {
  write_file("door32.sys", door32("2", "7", "Joe Caller", "Joey", "90", "1", "3"));
  write_file("DORINFO1.DEF", dorinfo("Jose", "Canseco", "1", "60"));
  // One kind serves both reads, so only the file name can tell the two layouts apart.
  v.drop_kind = 'D';
  read_drop_file(v, "door32.sys");
  EXPECT_EQ(std::string(v.caller.name), "Joey");
  EXPECT_EQ(v.caller.layout, DropLayout::door32_sys);
  // Reads into the same v.caller: name and layout of the first file must be replaced.
  read_drop_file(v, "DORINFO1.DEF");
  EXPECT_EQ(std::string(v.caller.name), "Jose Canseco");
  EXPECT_EQ(v.caller.layout, DropLayout::dorinfo);
  EXPECT_EQ(take_output(), "");
}

// Names from a drop file reach other callers' screens and the sysop's logs:
// control bytes, DEL and 0xFF become '?', code page 437 letters stay.
TEST(DropFileNames, HostileBytesBecomeQuestionMarks) {
  struct Case {
    const char* what;
    std::string name;  // as the drop file holds it
    std::string safe;  // as the door keeps it
  };
  // Each bad byte turns into one '?', so lengths stay the same: ESC "[2JEvil" becomes "?[2JEvil",
  // with the rest left as plain text. The last row marks the border: 0x1F is changed, 0x20 is
  // kept, even at the end of the name. The literals are split after \x81 because a hex escape
  // takes in every hex digit that follows, and the b and e of "ber" would become part of it.
  const Case cases[] = {
      {"plain", "Dora Door", "Dora Door"},
      {"clear screen", "\x1b[2JEvil", "?[2JEvil"},
      {"window title", "\x1b]0;owned\x07Me", "?]0;owned?Me"},
      {"blink", "\x1b[5mBlinky\x1b[0m", "?[5mBlinky?[0m"},
      {"tab and backspace", "A\tB\bC", "A?B?C"},
      {"bell, DEL and 0xFF", "\x07x\x7fy\xff", "?x?y?"},
      {"code page 437 kept", "J\x94rg \x81" "ber \xc9\xcd\xbb \x80\xfe", "J\x94rg \x81" "ber \xc9\xcd\xbb \x80\xfe"},
      {"0x1F and 0x20", "\x1f ", "? "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In these layouts the name is a line of its own, so a row may not contain CR, LF or Ctrl-Z,
    // which would end the line or the text early.
    for (DropLayout layout : {DropLayout::door_sys, DropLayout::chain_txt, DropLayout::door32_sys}) {
      std::string file;
      if (layout == DropLayout::door_sys) file = join(door_lines(52, "COM1:", "9600", c.name), "\r\n");
      if (layout == DropLayout::chain_txt) file = join(chain_lines(c.name, "2400", "1"), "\r\n");
      // The name under test goes in as the alias; "Real" would appear only if the alias were
      // empty.
      if (layout == DropLayout::door32_sys) file = door32("2", "7", "Real", c.name, "9", "1", "1");
      EXPECT_EQ(std::string(parse_drop_file(layout, file).name), c.safe) << static_cast<int>(layout);
    }
    std::string padded = c.name;
    // pcboard() needs exactly 20 bytes, so a row's name may not be longer than that. Both strings
    // are filled with blanks because the parser keeps them.
    padded.resize(20, ' ');
    std::string safe_padded = c.safe;
    safe_padded.resize(20, ' ');
    EXPECT_EQ(std::string(parse_drop_file(DropLayout::pcboard_sys, pcboard("9600", padded, '1')).name), safe_padded);
  }
}

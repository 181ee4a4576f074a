#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/drop_file.h"
#include "support/door_test.h"

class DropFileTest : public DoorTest {};

namespace {

std::string join(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

// A DOOR.SYS of n lines: port, speed on line 5, full name on line 10 and the
// name the door uses on line 36.
std::vector<std::string> door_lines(int n, std::string port, std::string speed, std::string name) {
  std::vector<std::string> l(static_cast<std::size_t>(n), "0");
  l[0] = port;
  l[4] = speed;
  l[9] = "Full Name";
  if (n >= 36) l[35] = name;
  return l;
}

std::vector<std::string> chain_lines(std::string name, std::string l20, std::string l21) {
  std::vector<std::string> l(30, "0");
  l[1] = name;
  l[19] = l20;
  l[20] = l21;
  return l;
}

std::string pcboard(std::string speed4, std::string name20, char port, std::size_t length = 128) {
  std::string b(128, ' ');
  b.replace(19, 4, speed4);
  b.replace(84, 20, name20);
  b[125] = port;
  b.resize(length);
  return b;
}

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
    write_file("DROP.FIL", c.file);
    v.drop_kind = c.kind;
    read_drop_file(v, "DROP.FIL");
    EXPECT_EQ(std::string(v.caller.name, sizeof v.caller.name), c.name + std::string(30 - c.name.size(), '\0'));
    EXPECT_EQ(std::string(v.caller.port, sizeof v.caller.port), c.port + std::string(6 - c.port.size(), '\0'));
    EXPECT_EQ(std::string(v.caller.speed, sizeof v.caller.speed), c.speed + std::string(6 - c.speed.size(), '\0'));
  }
  EXPECT_EQ(take_output(), "");
}

TEST_F(DropFileTest, UnknownKindOpensNothing) {
  v.drop_kind = 0;
  read_drop_file(v, "no/such/file");
  EXPECT_EQ(v.caller.name[0], 0);
  EXPECT_EQ(take_output(), "");
}

TEST_F(DropFileTest, MissingFileStopsWithoutWaiting) {
  for (const char* path : {"", "DOOR.SYS", "."}) {
    SCOPED_TRACE(path);
    v.drop_kind = 'D';
    keys("x");
    expect_end(EndReason::stop, [&] { read_drop_file(v, path); });
    EXPECT_EQ(take_output(), "\r\nCan't find drop file");
    EXPECT_EQ(term.keys_left(), 1u);
    term.read_key();
  }
}

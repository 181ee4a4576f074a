/*
 * Builds drop files in memory as strings; writing them to disk is left to the caller. The two text
 * kinds start as lines of "0", have chosen lines overwritten and are then joined, while the third
 * is a 128-byte record of spaces filled in at fixed offsets.
 */
#include "support/drop_files.h"

std::string join_lines(const std::vector<std::string>& lines, std::string_view end) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += end;
  }
  return out;
}

// count must be at least 1, since the port is stored without a check. Fields past the end are left
// out: with 31 lines the real name is there but the playing name is not.
std::vector<std::string> door_sys_lines(int count, std::string_view port, std::string_view speed,
                                        std::string_view name, std::string_view real_name) {
  std::vector<std::string> l(static_cast<std::size_t>(count), "0");
  l[0] = std::string(port);
  if (count >= 5) l[4] = std::string(speed);
  if (count >= 10) l[9] = std::string(real_name);
  if (count >= 36) l[35] = std::string(name);
  return l;
}

std::string door_sys(std::string_view name, std::string_view port, std::string_view speed) {
  std::vector<std::string> l = door_sys_lines(52, port, speed, name, "Some Body");
  l[1] = "38400";
  l[2] = "8";
  l[3] = "1";
  // Two hours left and an ANSI (GR) caller, as a BBS writes them.
  l[17] = "7200";
  l[18] = "120";
  l[19] = "GR";
  return join_lines(l, "\r\n");
}

std::string chain_txt(std::string_view name, std::string_view speed, std::string_view port) {
  std::vector<std::string> l(31, "0");
  l[0] = "1";
  l[1] = std::string(name);
  l[2] = "Real Name";
  l[13] = "1";  // an ANSI caller, as WWIV writes it
  l[19] = std::string(speed);
  l[20] = std::string(port);
  return join_lines(l, "\n");
}

std::string pcboard_sys(std::string_view name, std::string_view speed, char port) {
  std::string b(128, ' ');
  // Padding and then cutting gives exactly four characters, "300" becoming "300 " and "38400"
  // becoming "3840", so the later offsets stay put.
  b.replace(19, 4, std::string(speed).append(4, ' ').substr(0, 4));
  b.replace(84, 20, std::string(name).append(20, ' ').substr(0, 20));
  b[125] = port;
  return b;
}

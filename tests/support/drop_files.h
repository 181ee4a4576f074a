// Drop files as BBS packages write them, for the tests: the start-up readers'
// table tests build their odd variants from these lines, and the whole-visit
// tests hand the door a standard one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines joined, each followed by `end` ("\r\n" or "\n").
std::string join_lines(const std::vector<std::string>& lines, std::string_view end);

// The lines of a DOOR.SYS of `count` lines, every one "0" but the port (line
// 1), the speed (line 5), the caller's real name (line 10) and the name the
// door plays under (line 36), as far as the file reaches.
std::vector<std::string> door_sys_lines(int count, std::string_view port, std::string_view speed,
                                        std::string_view name, std::string_view real_name);

// Standard drop files of the three kinds, naming this caller. The DOOR.SYS
// also gives two hours left and an ANSI caller; the CHAIN.TXT an ANSI caller.
std::string door_sys(std::string_view name, std::string_view port = "COM1:", std::string_view speed = "38400");
std::string chain_txt(std::string_view name, std::string_view speed = "2400", std::string_view port = "1");
std::string pcboard_sys(std::string_view name, std::string_view speed = "9600", char port = '2');

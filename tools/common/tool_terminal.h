// The standard output and error of the sysop's tools. Text for the sysop
// goes through `out` and `err`, which show it in its terminal_text() form
// for the user's locale (store/text.h): names, words and lines from the
// door's files can neither act on the terminal nor show as the wrong
// letters. What goes out as it is (JSON, a caller's screen, a dictionary
// file) goes to raw(). finish() makes a run whose output was not written
// whole (a full disk, a closed file) end with status 1, never 0.
#pragma once

#include <iostream>
#include <string>

#include "store/text.h"

class ToolTerminal {
 public:
  // `tool` names the program in its messages ("vormsysop").
  explicit ToolTerminal(std::string tool);
  ToolTerminal(const ToolTerminal&) = delete;
  ToolTerminal& operator=(const ToolTerminal&) = delete;

  std::ostream& raw() { return std::cout; }
  // Writes out what is left and gives the run's exit status: `status`, or 1
  // when standard output could not be written, which `err` then says.
  int finish(int status);

 private:
  ToolTerminal(std::string tool, bool utf8);

  std::string tool_;
  TerminalTextBuffer out_text_;
  TerminalTextBuffer err_text_;

 public:
  std::ostream out;
  std::ostream err;
};

// Paging a text file to the caller, 23 lines a page: the help text and the
// games' history files.
#pragma once

#include <string_view>

namespace files {
class TextFile;
}
struct Screen;

// Sends the text from the file's current place, after a CR, in magenta; at
// the end of every 23rd line asks "More <Y/N>? " in cyan and reads one key:
// n ends the paging at once, anything else goes on. At the end of the text
// one more key is read. With `filter`, bytes that would act on the terminal
// are shown as '?' (line ends stay). `first_line` (when not empty) is shown
// before the text, as its first line. The text is read and sent a piece at a
// time, so its size does not matter.
void page_text(Screen& s, files::TextFile& text, bool filter, std::string_view first_line = {});

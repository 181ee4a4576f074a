#include "screen/pager.h"

#include <string>

#include "platform/text_file.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "screen/screen.h"
#include "store/text.h"

namespace {

constexpr int kPageLines = 23;
// A page is sent in one write before its prompt; a page longer than this
// (a file with very long lines) goes out in pieces of it.
constexpr std::size_t kMaxWrite = 16 * 1024;

}  // namespace

void page_text(Screen& s, files::TextFile& text, bool filter, std::string_view first_line) {
  std::string page = "\r";
  int lines = 0;
  // Takes one character of the text; false when the caller said n.
  auto take = [&](char c) {
    page.push_back(c);
    if (c != '\n' || ++lines < kPageLines) {
      if (page.size() >= kMaxWrite) {
        send_raw(s, page);
        page.clear();
      }
      return true;
    }
    lines = 0;
    page += ANSI_CYAN;
    page += "More <Y/N>? ";
    send_raw(s, page);
    page.clear();
    const char key = fold_lower(read_plain_key(s));
    print(s, "\n");
    if (key == 'n') return false;
    page += ANSI_MAGENTA;
    return true;
  };
  for (char c : first_line) {
    if (!take(c)) return;
  }
  for (std::string_view piece = text.next(); !piece.empty(); piece = text.next()) {
    const std::string shown = filter ? safe_text(piece, true) : std::string(piece);
    for (char c : shown) {
      if (!take(c)) return;
    }
  }
  send_raw(s, page);
  read_plain_key(s);
}

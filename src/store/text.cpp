#include "store/text.h"

bool same_folding_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_letter(a[i]) != upper_letter(b[i])) return false;
  }
  return true;
}

bool shows_safely(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x20 && b != 0x7F && b != 0xFF;
}

std::string safe_text(std::string_view text, bool keep_line_ends) {
  std::string out(text);
  for (char& c : out) {
    if (keep_line_ends && c == '\n') continue;
    if (!shows_safely(c)) c = '?';
  }
  return out;
}

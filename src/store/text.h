// The few rules about text that the door's records, screens, logs and
// readers share: letters compared without regard to case, and bytes that
// are safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

// The letter in upper case (a to z become A to Z; everything else stays).
inline char upper_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// Two texts equal but for the case of the letters A to Z.
bool same_folding_case(std::string_view a, std::string_view b);

// A byte a terminal shows as a character: not a control byte (below 0x20),
// DEL or 0xFF. Code page 437 letters and box characters (0x80 to 0xFE) are.
bool shows_safely(char c);
// The text with every byte that does not show safely turned into '?' (with
// `keep_line_ends`, line feeds stay): a name read from a file cannot clear
// a screen or set a window title wherever it is shown or logged.
std::string safe_text(std::string_view text, bool keep_line_ends = false);

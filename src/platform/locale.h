// The character set of the terminal a tool runs on, as its user's locale
// names it (LC_ALL, LC_CTYPE, LANG).
#pragma once

// True when the user's locale reads and writes UTF-8. The locale is asked
// through the C library and put back as it was, so nothing else in the
// process changes; a locale the system does not have installed is judged
// by its name ("en_US.UTF-8", "C.utf8").
bool locale_is_utf8();

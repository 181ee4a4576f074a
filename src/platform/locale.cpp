/*
 * Asks the C library for the character set of the environment's locale, and reads the locale
 * variables directly only when setlocale cannot select that locale.
 */
#include "platform/locale.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

bool names_utf8(const char* text) {
  if (text == nullptr) return false;
  const std::string name(text);
  for (const char* form : {"UTF-8", "UTF8"}) {
    const std::size_t n = std::char_traits<char>::length(form);
    for (std::size_t at = 0; at + n <= name.size(); ++at) {
      if (::strncasecmp(name.c_str() + at, form, n) == 0) return true;
    }
  }
  return false;
}

}  // namespace

bool locale_is_utf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because a later setlocale call may overwrite the string it points to.
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = names_utf8(::nl_langinfo(CODESET));
  } else {
    // Not installed here: the first of the variables that is set decides.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      // An empty variable counts as unset: with LC_ALL and LC_CTYPE empty, LANG "C.utf8" decides
      // and gives true.
      if (value != nullptr && *value != '\0') {
        utf8 = names_utf8(value);
        break;
      }
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

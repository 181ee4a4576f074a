// vormelin.ini: the sysop's optional settings, in INI form:
//
//   [door]
//   idle_minutes = 5          ; 0 turns the limit off; 0.05 is 3 seconds
//   honour_time_left = yes
//   [robot]
//   enabled = no
//   names = Vormel Robot      ; one to three, comma-separated
//   strength = medium         ; expert | strong | medium | weak
//   join_after_days = 1
//   hall_of_fame = yes        ; no: the rankings are the callers' alone
//   [league]                  ; league play: off unless all six are given
//   name = VORMNET            ; packets of another league are refused
//   board = ALFA              ; this board's tag, 1 to 4 letters or digits
//   address = 99:1/1          ; this board's FTN address
//   outbound = /var/spool/ftn/outb   ; the mailer's outbound for this zone
//   inbound = /var/spool/ftn/in      ; the mailer's secure inbound
//   key = ALFA.KEY            ; the secret key (vormsysop league keygen)
//   [peers]
//   BETA = 99:1/2 <public key>       ; each other board (32 at most)
//
// Names of sections, keys and the words yes/no/strong/... are matched
// without regard to case. A ';' after blank space starts a comment, also at
// the end of a value. Unknown sections and keys are ignored, and a value
// that does not fit its key keeps the default; each gets a note for the
// sysop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/settings.h"

struct SettingsRead {
  Settings settings;
  // One line of text for the sysop per thing ignored or defaulted.
  std::vector<std::string> notes;
};

// The settings from the text of a settings file.
SettingsRead parse_settings(std::string_view text);
// The settings from vormelin.ini in the door directory (found in any case);
// without the file every default holds and there are no notes.
SettingsRead read_settings();

// The caller's identity, from the drop file the BBS wrote.
#pragma once

#include <string>
#include <string_view>

#include "store/caller.h"

#include "store/caller.h"

struct Visit;

// The drop-file kind a command-line switch names: 'W' for -W, 'D' for -D,
// 'P' for -P (either case), zero for any other.
char drop_kind_from_switch(std::string_view arg);

// The layout a drop file is read in: 'W' CHAIN.TXT, 'P' PCBOARD.SYS, and
// for 'D' the file's name decides (its last part, in any case): DOOR32.SYS,
// DORINFO1.DEF to DORINFO9.DEF and DORINFOA.DEF to DORINFOZ.DEF have their
// own layouts, any other name is a DOOR.SYS. Zero reads nothing.
DropLayout drop_layout(char drop_kind, std::string_view path);

// The caller's fields from a drop file's bytes (as the file holds them; text
// layouts are read in text mode here), names already made safe to show.
CallerInfo parse_drop_file(DropLayout layout, std::string_view bytes);

// A caller name with every byte that is no character to show (below 0x20,
// 0x7F, 0xFF) turned into '?'; code page 437 letters and box characters stay.
void make_name_safe(char* name, std::size_t size);

// Fills v.caller from the drop file at `path` in the layout v.drop_kind
// names ('W', 'D', 'P'; zero reads nothing). A drop file that cannot be
// opened is noted for the sysop, shows "\nCan't find drop file" and ends the
// visit.
void read_drop_file(Visit& v, const std::string& path);
// The same, silently, and nothing when the file cannot be read: read first
// so that the sysop's log names the node and caller of what start-up
// notes before the drop file's turn comes (a missing vormel.cfg, its notes,
// those of vormelin.ini).
void identify_caller(Visit& v, const std::string& path);

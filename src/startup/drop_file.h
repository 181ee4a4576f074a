// The caller's identity, from the drop file the BBS wrote.
#pragma once

#include <string>

#include "store/caller.h"

struct Visit;

// Fills v.caller from the drop file at `path` in the layout v.drop_kind
// names ('W', 'D', 'P'; zero reads nothing). A drop file that cannot be
// opened shows "\nCan't find drop file" and ends the visit.
void read_drop_file(Visit& v, const std::string& path);

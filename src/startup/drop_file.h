// The caller's identity, from the drop file the BBS wrote.
#pragma once

#include <string>

struct Visit;

struct CallerInfo {
  char name[30];
  char port[6];
  char speed[6];
};

// Fills v.caller from the drop file at `path` in the layout v.drop_kind
// names ('W', 'D', 'P'; zero reads nothing). A drop file that cannot be
// opened shows "\nCan't find drop file" and ends the visit.
void read_drop_file(Visit& v, const std::string& path);

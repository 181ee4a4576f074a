// The caller's identity, as the drop file the BBS wrote gives it.
#pragma once

struct CallerInfo {
  char name[30];
  char port[6];
  char speed[6];
};

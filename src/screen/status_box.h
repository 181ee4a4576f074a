// The sysop's status box: caller's name, port and speed on the local console.
#pragma once

struct CallerInfo;
class LocalConsole;

// drop_kind: the drop file's kind ('W', 'D', 'P'), which says how the port
// is shown; zero shows none.
void show_status_box(LocalConsole& console, const CallerInfo& caller, char drop_kind);

// The sysop's status box: caller's name, port and speed on the local console.
#pragma once

struct Visit;

void show_status_box(Visit& v);

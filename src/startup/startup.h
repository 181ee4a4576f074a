// One visit from start-up to the way out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Visit;

// The day number: (year - 1900) * 365 + day of the year + 1, modulo 65536.
std::uint16_t day_number(int year, int day_of_year);
// Sets v.today from the clock.
void compute_today(Visit& v);
// Sends the title screen with the program's "Last Modified" date and the
// Continue? prompt.
void show_title_screen(Visit& v);
// Runs the whole visit for this command line (args[0] is the program path).
// Returns when the visit is over, whichever way it ended; never exits.
void run_visit(Visit& v, const std::vector<std::string>& args);

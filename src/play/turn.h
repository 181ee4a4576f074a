// The turn loop and the commit of a play.
#pragma once

#include <string>

struct Visit;

void play_turn(Visit& v, std::string& name, int player);

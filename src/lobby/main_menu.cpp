// Placeholder until this module is built; every function throws.
#include "lobby/main_menu.h"

#include <stdexcept>
#include <string>

#include "visit.h"

int main_menu(Visit&, std::string&) { throw std::logic_error("not built yet"); }

// The catalogue scan: the visit's lists of games, built once at start-up
// from the game files of the door's directory.
#pragma once

struct Visit;

// Scans the game files of the current directory into v.catalogue for the
// caller, deleting games idle for more than 7 days.
void scan_games(Visit& v);
// On a league board: tells the caller of each move of theirs that a league
// game's home board refused since the last visit (each once).
void tell_refused_moves(Visit& v);

// Creating a game.
#pragma once

struct Visit;

void create_game(Visit& v);
// "\nStart The Game Now, Or Wait For More Players To Sign Up <Y/N>? " -> 'y'/'n'.
char ask_start_vote(Visit& v);

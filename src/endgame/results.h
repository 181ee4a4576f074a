// The end of a game and its final results.
#pragma once

struct Visit;

char ask_can_play(Visit& v, int player);
void show_final_results(Visit& v);
enum class Adjustment { deduction, bonus };
void print_adjustment(Visit& v, Adjustment kind, const char* name, const char* rack);

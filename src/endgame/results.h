// The end of a game and its final results, as the caller sees them.
#pragma once

struct Screen;
struct Visit;

// "All Letters Have Been Distributed, Can You Play A Word? <Y/N>": 'Y' or
// 'N'. The last player out completes the game and sees the results.
char ask_can_play(Visit& v, int player);
// The results screen of the current game (completed), or "This Game Is Not
// Completed".
void show_final_results(Visit& v);
enum class Adjustment { deduction, bonus };
void print_adjustment(Screen& s, Adjustment kind, const char* name, const char* rack);

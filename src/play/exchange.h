// Exchanging and re-arranging tiles.
#pragma once

struct Visit;

// 0 when carried out (the turn is over), -1 when declined.
int exchange_tiles(Visit& v, int player);
void rearrange_tiles(Visit& v, int player);

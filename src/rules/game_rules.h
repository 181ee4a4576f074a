// The rules of a game's life: who has signed up and whether the game starts,
// which slot moves, who is out once the bag is empty, and the final standing
// with its unplayed-tile adjustments and winner.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/record.h"

// Slot k (1 to 4) holds this caller: only a slot with a player matches (the
// free slot's "_NONE" is no one's name), and never a slot marked as a
// robot's seat, whatever name the robots go by now.
bool holds_caller(const GameRecord& game, int k, std::string_view caller);

// The players of a game as the sign-up screen counts them.
struct Roll {
  int caller_slot = 0;  // 1 to 4: the highest slot holding the caller; 0 for none
  int players = 0;
  int start_votes = 0;
};
Roll count_players(const GameRecord& game, std::string_view caller);
// A waiting game starts when it is full or enough players vote to start.
bool game_starts(const GameRecord& game);
// The slot a joining player takes: the first free one of slots 1 to 3, else
// slot 4 when it is free; 0 when none is.
int join_slot(const GameRecord& game);

// The slot (1 to 4) that moves for the caller today: the highest one holding
// the caller that may move; 0 when the caller may not move.
int moving_slot(const GameRecord& game, std::string_view caller, std::uint16_t today);

// Out: no player in the slot, not moved for more than three days, or has said
// that no word can be played.
bool slot_out(const PlayerSlot& slot, std::uint16_t today);
bool all_out(const GameRecord& game, std::uint16_t today);

// The final scores of a completed game. The net score is a player's stored
// total; the grand score is the net score less the player's unplayed tiles,
// or, for a player with no tile of value left, plus everyone's unplayed tiles.
struct FinalEntry {
  int slot = 0;         // 1 to 4
  int net = 0;
  int rack_value = 0;   // the player's own unplayed tiles
  bool bonus = false;   // gets the sum of everyone's unplayed tiles
  int grand = 0;
};
struct FinalStanding {
  int count = 0;        // present players, in slot order
  FinalEntry entries[4];
  int unplayed = 0;     // every present player's unplayed tiles
  int net_leaders = 0;  // players on the highest net score
  int net_winner = 0;   // slot of the first of them
  int grand_leaders = 0;
  int winner = 0;       // slot of the first player on the highest grand score
  int best_grand = 0;
  // More than one player on the highest grand score: the net score decides,
  // and when the net leaders tie too there is no single winner.
  bool tie() const { return grand_leaders > 1; }
};
FinalStanding final_standing(const GameRecord& game);

/*
 * Formats history entries as strings and leaves storing them to the caller.
 */
#include "store/history_entries.h"

#include <cstdio>

namespace {

std::string date_text(const LocalTime& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d/%d", date.month, date.day, date.year);
  return text;
}

}  // namespace

std::string play_history_entry(std::string_view player, std::string_view word, const LocalTime& date, int points,
                               int total) {
  char score[64];
  // With both numbers at their widest, 11 characters each, the line is 50 characters, so it fits
  // the buffer with its NUL.
  std::snprintf(score, sizeof score, "For %d Points.  Total Score = %d", points, total);
  return "\n\n" + std::string(player) + " Played " + std::string(word) + " On " + date_text(date) + " \n" + score;
}

std::string exchange_history_entry(std::string_view player, const LocalTime& date) {
  return "\n\n" + std::string(player) + " Exchanged Tiles On " + date_text(date) + "  (Lost Turn)\n";
}

/*
 * Adds and removes game numbers in place, leaving any re-sorting to the caller.
 */
#include "store/catalogue.h"

#include <algorithm>
#include <iterator>

void sort_numbers(std::int16_t (&list)[25]) { std::sort(std::begin(list), std::end(list)); }

void add_number(std::int16_t (&list)[25], std::int16_t n) {
  for (std::int16_t& entry : list) {
    if (entry == 0) {
      // Adding 7 to 0, 0, 3 gives 7, 0, 3, unsorted until sort_numbers() runs.
      entry = n;
      return;
    }
  }
}

void remove_number(std::int16_t (&list)[25], std::int16_t n) {
  for (std::int16_t& entry : list) {
    if (entry == n) entry = 0;
  }
}

// Asking for 0 tells whether an entry is free.
bool listed_in(const std::int16_t (&list)[25], int n) {
  for (std::int16_t entry : list) {
    if (entry == n) return true;
  }
  return false;
}

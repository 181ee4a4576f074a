// The soak's calendar: a day of the door passes every few seconds of real
// time, the same for every process of one soak run.
//
// The run fixes its start (SOAK_T0_MS, milliseconds since 1970) and the
// length of a door day (SOAK_DAY_MS); the door's first day is 2 March 2026.
// A moment of real time maps to a moment of the door's calendar: whole
// soak days are whole door days, and the part of a soak day to the time of
// day. Each visit freezes the door's clock (VORMELIN_CLOCK) at the moment it
// starts, so a visit that crosses the soak's midnight stays on its day, as a
// caller's visit does.
#pragma once

#include <cstdint>
#include <string>

struct SoakMoment {
  int days = 0;       // soak days since the start
  std::string clock;  // "YYYY-MM-DD hh:mm:ss", for VORMELIN_CLOCK with TZ=UTC
  std::string date;   // "YYYY-MM-DD", as VORMELIN.LOG and VORMFAME.TXT write it
  int year = 0, month = 0, day = 0, day_of_year = 0;
};

// Milliseconds since 1970 on the real clock.
std::int64_t real_ms();

// The door's moment for this real time.
SoakMoment soak_moment(std::int64_t now_ms, std::int64_t t0_ms, std::int64_t day_ms);

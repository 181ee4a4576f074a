// The caller's screen: the terminal every byte for the caller goes through,
// and the art held in memory for it.
#pragma once

#include "screen/art.h"

class Terminal;

struct Screen {
  Terminal* term = nullptr;
  ArtBuffers art{};
};

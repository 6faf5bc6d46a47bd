// The kinds of change to the channel an ircListener's channelChangeCallback receives.
#pragma once

#include <cstdint>

// The numbers are those the trace prints.
enum class channelChange : int32_t {
  topic = 0,
  join = 1,
  part = 2,
  quit = 3,
  voice = 4,
  devoice = 5,
  op = 6,
  deop = 7,
  halfop = 8,
  dehalfop = 9,
};

// How far one IRC connection has come: from closed through registration to the joined channel.
#pragma once

#include <cstdint>

// The numbers are those the trace and the tests print.
enum class ircConnectionState : int32_t {
  closed = 0,
  connecting = 1,
  identifying = 2,
  registered = 3,
  joined = 4,
};

// The kinds of report an ircListener's serverCallback receives.
#pragma once

#include <cstdint>

// The numbers are those the trace prints.
enum class serverEvent : int32_t {
  raw = 0,         // a whole line no handler recognised
  progress = 1,    // "Resolving", "Resolved, Connecting", ...
  error = 2,       // socket, resolver and connection errors
  info = 3,        // informational numerics, "Ping? Pong!", NOTICE
  notice = 4,      // a prefixed NOTICE, after the word NOTICE
  nickChange = 5,  // old nick, a blank, new nick
  reject = 6,      // numerics 404 and 421
  nickInUse = 7,   // numeric 433: the nick in use
};

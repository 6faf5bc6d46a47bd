// How far the gateway object has got with logging in or registering.
#pragma once

#include <cstdint>

// Numbered as the first-run trace prints them ("STATUS:3").
enum class loginState : int32_t {
  notLoggedIn = 0,
  loggedIn = 1,
  readingAccountList = 2,  // identified; the lines of "account list" are arriving
  refused = 3,             // the gateway refused, did not answer in time, or closed the connection
};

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

// Why the gateway itself refused the last identify or register.
enum class loginRefusal {
  none,               // not refused by the gateway (accepted, or no answer at all)
  wrongPassword,      // identify: the nick is registered with another password
  nickNotRegistered,  // identify: no such nick on the gateway
  nickTaken,          // register: the nick is registered already
  otherRefusal,       // any other refusal (a second register on one connection)
  unusablePassword,   // not sent: the login file's password holds a control byte
};

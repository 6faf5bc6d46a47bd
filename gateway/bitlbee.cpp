// Destruction of the gateway object.
#include "gateway/bitlbee.h"

#include "irc/ircClient.h"

bitlbee::~bitlbee() {
  delete client;
  client = nullptr;
}

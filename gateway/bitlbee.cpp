// Destruction of the gateway object.
#include "gateway/bitlbee.h"

bitlbee::~bitlbee() = default;

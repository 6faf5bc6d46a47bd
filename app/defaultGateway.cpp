// The default gateway host, fixed when the module is built.
#include "app/defaultGateway.h"

#ifndef WEMBO_DEFAULT_GATEWAY
#error "WEMBO_DEFAULT_GATEWAY must name the default gateway host"
#endif

const char* defaultGatewayHost() { return WEMBO_DEFAULT_GATEWAY; }

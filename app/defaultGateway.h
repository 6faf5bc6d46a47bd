// The gateway a first run registers on, and the port every gateway is reached on.
#pragma once

#include <cstdint>

constexpr int32_t gatewayPort = 6667;

// The host name set by the build (WEMBO_DEFAULT_GATEWAY). It lives alone in its source file so
// that the end-to-end tests can link a module whose default points at a loopback address.
const char* defaultGatewayHost();

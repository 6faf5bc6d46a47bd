// The gateway a first run registers on (its address follows the login file's rules,
// gateway/gatewayAddress.h: a public host is reached over TLS).
#pragma once

// The host name set by the build (WEMBO_DEFAULT_GATEWAY). It lives alone in its source file so
// that the end-to-end tests can link a module whose default points at a loopback address.
const char* defaultGatewayHost();

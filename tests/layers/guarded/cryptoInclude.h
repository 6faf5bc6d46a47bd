// A header of a folder that does not link the crypto library and includes its headers: the layer
// check must refuse it.
#pragma once

#include <mbedtls/ssl.h>

// A header of a low layer that includes one of a higher layer: the layer check must refuse it.
#pragma once

#include "graphics/drawable.h"

// Displayed and edited text: one 32-bit Unicode code point per 6-pixel character cell.
#pragma once

#include <cstdint>
#include <string>

using wideText = std::u32string;

// The chord decoder's constant tables: the virtual key each chord makes on each layer,
// and the character each virtual key types with each modifier.
#pragma once

#include <array>
#include <cstdint>

constexpr int chordCount = 65;    // chord indexes 0..64
constexpr int chordLayers = 5;    // layers 0..4; only 0..2 hold keys
constexpr int virtualKeyCount = 256;
constexpr int modifierSlots = 4;  // plain, Ctrl, Shift, Ctrl and Shift

// The six buttons that open a group, in group order; the same order picks the member.
constexpr int groupCount = 6;
// Chord index of a group's member (0..5 in group order).
constexpr int groupChord(int group, int member) { return 3 + group * groupCount + member; }
// Chord index of a group's layer toggle (second press d-pad down or cross).
constexpr int toggleChord(int group) { return 63 - group; }

// chordTable[chord][layer]: a Windows-numbered virtual-key code, 0 for none.
extern const std::array<std::array<int32_t, chordLayers>, chordCount> chordTable;
// asciiTable[virtual key][modifier slot]: the character typed, 0 for none.
extern const std::array<std::array<int8_t, modifierSlots>, virtualKeyCount> asciiTable;

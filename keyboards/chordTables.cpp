// Contents of the chord tables, written as the console's buttons lay them out.
#include "keyboards/chordTables.h"

namespace {

// Virtual-key codes (Windows numbering) that appear below.
enum : int32_t {
  vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkAlt = 18, vkPause = 19,
  vkCapsLock = 20, vkEscape = 27, vkSpace = 32, vkPageUp = 33, vkPageDown = 34, vkEnd = 35,
  vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45, vkDelete = 46,
  vkLeftOs = 91, vkRightOs = 92, vkMenu = 93, vkPadMultiply = 106, vkPadAdd = 107,
  vkPadSubtract = 109, vkPadDivide = 111, vkF1 = 112, vkF2, vkF3, vkF4, vkF5, vkF6, vkF7, vkF8,
  vkF9, vkF10, vkF11, vkF12, vkNumLock = 144, vkScrollLock = 145, vkSemicolon = 186,
  vkComma = 188, vkMinus = 189, vkPeriod = 190, vkSlash = 191, vkGrave = 192,
  vkOpenBracket = 219, vkBackslash = 220, vkCloseBracket = 221, vkApostrophe = 222, vkEquals = 187,
  // Codes the numbering leaves unassigned, for the chat's common symbols that have no key of their own.
  vkAt = 136, vkExclamation = 137, vkQuestion = 138, vkColon = 139, vkPlus = 140,
};

// groupKeys[layer][first press][second press]. Rows and columns follow the group order.
constexpr int32_t groupKeys[3][groupCount][groupCount] = {
    {
        // Layer 0, letters.  Second: d-pad left   d-pad up      d-pad right  square         triangle      circle
        /* first d-pad left  */ {'B',              'Y',          'G',         vkOpenBracket, vkApostrophe, vkComma},
        /* first d-pad up    */ {'F',              'O',          'U',         'X',           'V',          vkGrave},
        /* first d-pad right */ {'J',              'L',          'D',         'M',           'Z',          vkCloseBracket},
        /* first square      */ {vkBackslash,      'Q',          'P',         'S',           'T',          'C'},
        /* first triangle    */ {vkSemicolon,      'W',          'K',         'R',           'E',          'A'},
        /* first circle      */ {vkPeriod,         vkMinus,      vkSlash,     'H',           'N',          'I'},
    },
    {
        // Layer 1, digits.   Second: d-pad left   d-pad up      d-pad right  square         triangle      circle
        /* first d-pad left  */ {vkF1,             vkF2,         vkF8,        vkOpenBracket, vkSemicolon,  vkComma},
        /* first d-pad up    */ {vkF3,             vkF4,         vkF5,        vkPadDivide,   vkF12,        vkGrave},
        /* first d-pad right */ {vkF9,             vkF6,         vkF7,        vkF10,         vkF11,        vkCloseBracket},
        /* first square      */ {0,                vkPadMultiply, '0',        '1',           '2',          '9'},
        /* first triangle    */ {vkSemicolon,      vkPadAdd,     vkPadSubtract, '3',         '4',          '5'},
        /* first circle      */ {vkPeriod,         vkMinus,      0,           '8',           '6',          '7'},
    },
    {
        // Layer 2, editing.  Second: d-pad left   d-pad up      d-pad right  square         triangle      circle
        /* first d-pad left  */ {vkLeft,           vkHome,       vkInsert,    0,             0,            0},
        /* first d-pad up    */ {vkEnd,            vkUp,         vkPageUp,    vkPause,       vkShift,      0},
        /* first d-pad right */ {vkDelete,         vkPageDown,   vkRight,     vkPadAdd,      vkPadMultiply, 0},
        /* first square      */ {0,                vkScrollLock, vkPadSubtract, vkEscape,    vkLeftOs,     vkMenu},
        /* first triangle    */ {0,                vkNumLock,    0,           vkControl,     vkShift,      vkAlt},
        /* first circle      */ {0,                0,            0,           vkTab,         vkRightOs,    vkCapsLock},
    },
};

// Buttons that make a key on their own: chord index, then the key on layers 0, 1 and 2.
struct singleButtonKey {
  int chord;
  int32_t layers[3];
};
constexpr singleButtonKey singleButtonKeys[] = {
    /* d-pad down */ {1, {vkBack, vkBack, vkDown}},
    /* cross      */ {2, {vkSpace, vkSpace, vkReturn}},
    /* start      */ {39, {vkReturn, vkReturn, vkReturn}},
    /* select     */ {40, {vkEscape, vkEscape, vkEscape}},
    /* L          */ {41, {vkCapsLock, vkCapsLock, vkCapsLock}},
    /* R          */ {42, {vkMenu, vkMenu, vkBack}},
};

// A group's button then down or cross: the common symbols, on the letters and the digits layers
// alike, in group order (d-pad left, up, right, square, triangle, circle).
constexpr int32_t groupThenDownKeys[groupCount] = {vkAt, vkEquals, vkPlus, vkColon, vkExclamation, vkQuestion};

constexpr std::array<std::array<int32_t, chordLayers>, chordCount> buildChordTable() {
  std::array<std::array<int32_t, chordLayers>, chordCount> table{};
  for (int layer = 0; layer < 3; ++layer) {
    for (int group = 0; group < groupCount; ++group) {
      for (int member = 0; member < groupCount; ++member) {
        table[groupChord(group, member)][layer] = groupKeys[layer][group][member];
      }
    }
    for (const singleButtonKey& key : singleButtonKeys) table[key.chord][layer] = key.layers[layer];
  }
  for (int layer = 0; layer < 2; ++layer) {
    for (int group = 0; group < groupCount; ++group) table[toggleChord(group)][layer] = groupThenDownKeys[group];
  }
  return table;
}

// Keys with a plain and a shifted character, as on a US keyboard.
struct shiftedPair {
  int32_t key;
  char plain;
  char shifted;
};
constexpr shiftedPair punctuationKeys[] = {
    {vkSemicolon, ';', ':'}, {vkComma, ',', '<'},     {vkMinus, '-', '_'},
    {vkPeriod, '.', '>'},    {vkSlash, '/', '?'},     {vkGrave, '`', '~'},
    {vkOpenBracket, '[', '{'}, {vkBackslash, '\\', '|'}, {vkCloseBracket, ']', '}'},
    {vkApostrophe, '\'', '"'}, {vkEquals, '=', '+'},
    {vkAt, '@', '@'}, {vkExclamation, '!', '!'}, {vkQuestion, '?', '?'}, {vkColon, ':', ':'}, {vkPlus, '+', '+'},
};
constexpr char shiftedDigits[] = ")!@#$%^&*(";  // Shift with 0, 1, ..., 9

constexpr int plainSlot = 0, ctrlSlot = 1, shiftSlot = 2;

constexpr std::array<std::array<int8_t, modifierSlots>, virtualKeyCount> buildAsciiTable() {
  std::array<std::array<int8_t, modifierSlots>, virtualKeyCount> table{};
  for (int32_t key : {vkBack, vkReturn, vkEscape, vkSpace}) table[key][plainSlot] = static_cast<int8_t>(key);
  for (int32_t letter = 'A'; letter <= 'Z'; ++letter) {
    table[letter][plainSlot] = static_cast<int8_t>(letter - 'A' + 'a');
    table[letter][shiftSlot] = static_cast<int8_t>(letter);
  }
  table['Z'][ctrlSlot] = 26;
  for (int32_t digit = 0; digit <= 9; ++digit) {
    table['0' + digit][plainSlot] = static_cast<int8_t>('0' + digit);
    table['0' + digit][shiftSlot] = static_cast<int8_t>(shiftedDigits[digit]);
  }
  for (const shiftedPair& pair : punctuationKeys) {
    table[pair.key][plainSlot] = static_cast<int8_t>(pair.plain);
    table[pair.key][shiftSlot] = static_cast<int8_t>(pair.shifted);
  }
  return table;
}

}  // namespace

constinit const std::array<std::array<int32_t, chordLayers>, chordCount> chordTable = buildChordTable();
constinit const std::array<std::array<int8_t, modifierSlots>, virtualKeyCount> asciiTable = buildAsciiTable();

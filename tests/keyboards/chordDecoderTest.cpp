// The chord decoder, driven by sequences of button masks as the chord keyboard feeds them.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "keyboards/chordDecoder.h"
#include "keyboards/chordTables.h"
#include "keyboards/controllerMapping.h"
#include "tests/support/sentenceName.h"

namespace {

using namespace pspButton;

// Only the three fields the table checks are kept; the defaulted == lets EXPECT_EQ compare whole
// vectors of keys element by element.
struct madeKey {
  int chord;
  int character;
  int keyCode;
  bool operator==(const madeKey&) const = default;
};

// gtest finds this through argument-dependent lookup, so a failed comparison prints each key's
// three numbers.
void PrintTo(const madeKey& key, std::ostream* os) {
  *os << "{chord " << key.chord << ", character " << key.character << ", keyCode " << key.keyCode << "}";
}

// One table row: the masks go to a fresh decoder one call each, keys is every key expected in
// order, and layerAfter is the decoder's layer after the last mask.
struct decoderCase {
  const char* what;
  std::vector<unsigned> masks;  // one per frame
  std::vector<madeKey> keys;    // every key made, in order
  int layerAfter;
};

// Shown in test names and failures as its sentence, not as raw bytes.
void PrintTo(const decoderCase& c, std::ostream* out) { *out << c.what; }

// Feeds the masks to the decoder and collects every key made.
std::vector<madeKey> feed(chordDecoder& decoder, const std::vector<unsigned>& masks) {
  std::vector<madeKey> keys;
  for (unsigned mask : masks) {
    chordKey out;
    // decodeButtons fills out and returns true only on frames that make a key, so other frames add
    // nothing and keys may be shorter than masks.
    if (decoder.decodeButtons(out, mask)) keys.push_back({out.chord, out.character, out.keyCode});
  }
  return keys;
}

// A 0 mask is a release. A chord is a first press, a release and a second press: {left, 0, left}
// makes chord 3, 'b', key code 66 at the third call. Pressing another button while the first press
// is still held toggles a layer (left with cross gives layer 1) or sets a modifier (left with up
// gives the capital), and neither makes a key. Down, cross and start alone make their key at the
// press itself.
const decoderCase decoderCases[] = {
    {"d-pad down alone makes backspace at the press", {down}, {{1, 8, 8}}, 0},
    {"cross alone makes a space", {cross, 0}, {{2, ' ', 32}}, 0},
    {"start alone makes enter", {start}, {{39, 13, 13}}, 0},
    {"the first press of a chord alone makes nothing", {left, 0}, {}, 0},
    {"d-pad left then d-pad left makes b", {left, 0, left}, {{3, 'b', 66}}, 0},
    {"triangle then circle makes a", {triangle, 0, circle}, {{32, 'a', 65}}, 0},
    {"circle then d-pad up makes a minus", {circle, 0, up}, {{34, '-', 189}}, 0},
    {"square then start is an empty key", {square, 0, start}, {{0, 0, 0}}, 0},
    {"the empty key clears pending: d-pad left afterwards opens a new chord",
     {square, 0, start, 0, left, 0, up}, {{0, 0, 0}, {4, 'y', 89}}, 0},
    {"two group buttons in one first press, then any button, is an empty key",
     {left | up, 0, square}, {{0, 0, 0}}, 0},
    {"holding d-pad left and pressing cross turns on layer 1 without a key", {left, left | cross, 0}, {}, 1},
    {"the layer 1 toggle done twice returns to layer 0",
     {left, left | cross, 0, left, left | cross, 0}, {}, 0},
    {"layer 1 turns d-pad left, d-pad left into F1, which types nothing",
     {left, left | cross, 0, left, 0, left}, {{3, 0, 112}}, 1},
    {"layer 1 types digits: square then d-pad right is 0",
     {left, left | down, 0, square, 0, right}, {{23, '0', 48}}, 1},
    {"holding d-pad right and pressing d-pad down turns on layer 3, where every chord is empty",
     {right, right | down, 0, left, 0, left, 0, down}, {{3, 0, 0}, {1, 0, 0}}, 3},
    {"layer 2: cross alone makes enter", {up, up | cross, 0, cross}, {{2, 13, 13}}, 2},
    {"pending d-pad left plus a tap of d-pad up makes a capital Y",
     {left, left | up, left, 0, up}, {{4, 'Y', 89}}, 0},
    {"pending d-pad right plus a tap of square makes Ctrl-Z",
     {right, right | square, right, 0, triangle}, {{19, 26, 90}}, 0},
    {"Ctrl and Shift together (modifier 3) type nothing",
     {right, right | square, right, right | triangle, right, 0, triangle}, {{19, 0, 90}}, 0},
    {"an accent tap on a letter without variants types the plain letter", {left, left | circle, left, 0, left}, {{3, 'b', 66}}, 0},
    {"a tap of cross that toggles no layer makes the key type nothing",
     {square, square | cross, square, 0, square}, {{24, 0, 83}}, 0},
    {"endless taps of down make the key type nothing",
     {square, square | down, square, square | down, square, square | down, square, square | down, square, 0, square},
     {{24, 0, 83}}, 0},
    {"holding triangle and tapping circle once makes a with its first accent",
     {triangle, triangle | circle, triangle, 0, circle}, {{32, U'\u00E1', 65}}, 0},
    {"two accent taps make the second variant", {triangle, triangle | circle, triangle, triangle | circle, triangle, 0, triangle},
     {{31, U'\u00E8', 69}}, 0},
    {"Shift and an accent tap make a capital with its accent",
     {triangle, triangle | up, triangle, triangle | circle, triangle, 0, triangle}, {{31, U'\u00C9', 69}}, 0},
    {"the accent taps go round: four taps on c give c again",
     {square, square | circle, square, square | circle, square, square | circle, square, square | circle, square, 0, circle},
     {{26, 'c', 67}}, 0},
    {"with d-pad right first, the accent tap is circle", {right, right | circle, right, 0, triangle}, {{19, U'\u017E', 90}}, 0},
    {"a group's button then d-pad down or cross types its symbol",
     {left, 0, down, 0, up, 0, cross, 0, right, 0, down, 0, square, 0, cross, 0, triangle, 0, down, 0, circle, 0, cross},
     {{63, '@', 136}, {62, '=', 187}, {61, '+', 140}, {60, ':', 139}, {59, '!', 137}, {58, '?', 138}}, 0},
    {"Shift on d-pad up then cross types a plus", {up, up | triangle, up, 0, cross}, {{62, '+', 187}}, 0},
    {"the symbols of the group buttons then down are on the digits layer too",
     {left, left | down, 0, triangle, 0, down}, {{59, '!', 137}}, 1},
    {"the modifier is spent by the key it modifies",
     {left, left | up, left, 0, up, 0, left, 0, up}, {{4, 'Y', 89}, {4, 'y', 89}}, 0},
    {"two buttons changing at once leave the modifier alone",
     {left, up, 0, left}, {{3, 'b', 66}}, 0},
    {"two buttons held from the first frame on never repeat a key that was never made",
     std::vector<unsigned>(40, left | up), {}, 0},
};

// Empty: each test builds its own decoder, so rows share no state.
class chordDecoderTable : public testing::TestWithParam<decoderCase> {};

TEST_P(chordDecoderTable, makesTheExpectedKeys) {
  const decoderCase& row = GetParam();
  chordDecoder decoder;
  // The row's sentence is appended so a failure names the case as well as the test.
  EXPECT_EQ(feed(decoder, row.masks), row.keys) << row.what;
  EXPECT_EQ(decoder.layer(), row.layerAfter) << row.what;
}

// sentenceName turns each row's sentence into the generated test name, so no two rows may have
// sentences that give the same name.
INSTANTIATE_TEST_SUITE_P(buttonSequences, chordDecoderTable, testing::ValuesIn(decoderCases),
                         [](const testing::TestParamInfo<decoderCase>& info) {
                           return sentenceName(info.param.what);
                         });

// The press makes the key at once; holding then repeats it first 19 calls after the press and
// every 3 calls after that, so 26 held calls give exactly three repeats.
TEST(chordDecoder, aHeldKeyRepeatsOnCalls19_22And25) {
  chordDecoder decoder;
  chordKey out;
  ASSERT_TRUE(decoder.decodeButtons(out, down));
  std::vector<int> repeatedOn;
  for (int call = 1; call <= 26; ++call) {
    if (decoder.decodeButtons(out, down)) {
      repeatedOn.push_back(call);
      // A repeat makes the same key again: chord 1 with character 8, as the press did.
      EXPECT_EQ(out.chord, 1);
      EXPECT_EQ(out.character, 8);
    }
  }
  EXPECT_EQ(repeatedOn, (std::vector<int>{19, 22, 25}));
}

TEST(chordDecoder, aFullReleaseRestartsTheRepeatDelay) {
  chordDecoder decoder;
  std::vector<unsigned> masks = {down};
  // 21 held calls reach the repeat at call 19 but stop before the one at 22, so the first press
  // gives two keys.
  for (int call = 0; call < 21; ++call) masks.push_back(down);  // repeats at 19
  masks.push_back(0);
  masks.push_back(down);                                        // a new key
  // 18 held calls end one call short of a freshly started delay, so only the new press counts and
  // the total is 3; any repeat here would raise it.
  for (int call = 0; call < 18; ++call) masks.push_back(down);  // not yet repeating
  EXPECT_EQ(feed(decoder, masks).size(), 3u);
}

// left alone is a chord's first press and makes no key, so 39 held frames have nothing to repeat;
// the leading 0 makes left a press out of nothing.
TEST(chordDecoder, aHeldChordFirstPressNeverRepeats) {
  chordDecoder decoder;
  std::vector<unsigned> masks(40, left);
  masks.front() = 0;
  EXPECT_TRUE(feed(decoder, masks).empty());
}

TEST(chordDecoder, reportsTheModifierAndLayerOnEveryCall) {
  chordDecoder decoder;
  chordKey out;
  decoder.decodeButtons(out, left);
  // left held with up added sets modifier 2 and makes no key, yet out already reports that
  // modifier, with chord 0.
  EXPECT_FALSE(decoder.decodeButtons(out, left | up));
  EXPECT_EQ(out.modifier, 2);
  EXPECT_EQ(out.chord, 0);
  decoder.decodeButtons(out, 0);
  // Releasing and pressing up completes the chord of left then up; that key still reports modifier
  // 2, which the table shows typing 'Y', and layer 0.
  EXPECT_TRUE(decoder.decodeButtons(out, up));
  EXPECT_EQ(out.modifier, 2);
  EXPECT_EQ(out.layer, 0);
}

// chordIndexOf takes the first press's buttons and the second press's. It gives 0 when the second
// press is empty, holds two buttons or is start, or when the first holds two buttons; 0 is also
// the empty key's chord in the table.
TEST(chordDecoder, chordIndexesFollowTheGroupLayout) {
  EXPECT_EQ(chordIndexOf(left, left), 3);
  EXPECT_EQ(chordIndexOf(circle, circle), 38);
  EXPECT_EQ(chordIndexOf(up, cross), 62);
  EXPECT_EQ(chordIndexOf(circle, down), 58);
  EXPECT_EQ(chordIndexOf(pspButton::select, 0), 40);
  EXPECT_EQ(chordIndexOf(r, square), 42);
  EXPECT_EQ(chordIndexOf(left, 0), 0);
  EXPECT_EQ(chordIndexOf(left, up | right), 0);
  EXPECT_EQ(chordIndexOf(left, start), 0);
  EXPECT_EQ(chordIndexOf(left | up, up), 0);
}

TEST(chordTables, everyLetterAndDigitCanBeTyped) {
  std::string typed;
  // Every chord on every layer is visited, so a letter or digit reachable from two entries would
  // appear twice in typed and break the equality.
  for (int chord = 0; chord < chordCount; ++chord) {
    for (int layer = 0; layer < chordLayers; ++layer) {
      // chordTable gives a key code and asciiTable is indexed by key code; column 0 is the plain
      // character, as key code 66 gives 'b' in the table.
      const int character = asciiTable[chordTable[chord][layer]][0];
      if ((character >= 'a' && character <= 'z') || (character >= '0' && character <= '9')) {
        typed += static_cast<char>(character);
      }
    }
  }
  std::sort(typed.begin(), typed.end());
  // Sorting and comparing with the full list demands each letter and digit exactly once across all
  // chords and layers.
  EXPECT_EQ(typed, "0123456789abcdefghijklmnopqrstuvwxyz");
}

TEST(chordTables, shiftGivesTheUsKeyboardsSecondCharacters) {
  std::string shifted;
  // The key codes of the ten digits (48 to 57, the same values as '0' to '9') and then ten
  // punctuation keys, in the order of the expected string; column 2 is what Shift gives.
  for (int key : {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 186, 188, 189, 190, 191, 192, 219, 220, 221, 222}) {
    shifted += static_cast<char>(asciiTable[key][2]);
  }
  EXPECT_EQ(shifted, ")!@#$%^&*(:<_>?~{|}\"");
  // Column 1 is what Ctrl gives: 'Z' gives 26 as in the Ctrl-Z case, while 'A' gives 0 there and
  // in column 3.
  EXPECT_EQ(asciiTable['Z'][1], 26);
  EXPECT_EQ(asciiTable['A'][1], 0);
  EXPECT_EQ(asciiTable['A'][3], 0);
}

}  // namespace

// The chord keyboard: its own select, L and R latches, the cross suppression, the trace and the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/renderList.h"
#include "keyboards/chordDecoder.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/controllerMapping.h"
#include "platform/controller.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"

namespace {

// These are the bits the controller state takes through buttonBit, not the pspButton values the
// decoder test passes; readKey sees them only after readPadFrame reads the state.
const uint32_t cross = buttonBit(padButton::cross), select = buttonBit(padButton::select), lTrigger = buttonBit(padButton::l),
               rTrigger = buttonBit(padButton::r), left = buttonBit(padButton::left), up = buttonBit(padButton::up),
               down = buttonBit(padButton::down), square = buttonBit(padButton::square), triangle = buttonBit(padButton::triangle);

class chordFixture : public testing::Test {
 protected:
  // The controller state is shared by every test, so it is cleared lest the next test start with
  // buttons held.
  void TearDown() override { platform::clearControllerState(); }
  // The key of each frame, buttons given as SDL button masks.
  std::vector<int> keysOf(chordKeyboard& keyboard, const std::vector<uint32_t>& frames) {
    std::vector<int> keys;
    for (uint32_t buttons : frames) {
      platform::setControllerState(buttons);
      // One pad frame is read per entry and readKey gives one key for it, 0 when none is made, so
      // keys lines up with frames.
      keys.push_back(keyboard.readKey(platform::readPadFrame()));
    }
    return keys;
  }
  keyboardFolder folder;
};

TEST_F(chordFixture, typesChordsThroughTheDecoder) {
  chordKeyboard keyboard;
  // left, release, left gives 'b' on the second press; cross alone gives a space at its press;
  // triangle twice gives 'e'.
  EXPECT_EQ(keysOf(keyboard, {0, left, 0, left, 0, cross, 0, triangle, 0, triangle}),
            (std::vector<int>{0, 0, 0, 'b', 0, ' ', 0, 0, 0, 'e'}));
}

TEST_F(chordFixture, aCrossHeldAtActivationIsIgnoredUntilReleased) {
  chordKeyboard keyboard;
  // One empty frame first, so the cross that follows is pressed before activation and held through
  // it.
  keysOf(keyboard, {0});
  keyboard.activate();
  // The held cross gives 0 on every frame; only a new press after the release types the space.
  EXPECT_EQ(keysOf(keyboard, {cross, cross, cross, 0, cross}), (std::vector<int>{0, 0, 0, 0, ' '}));
}

TEST_F(chordFixture, aSpecialButtonHeldFromBeforeTheFirstCallGivesNothingUntilReleased) {
  chordKeyboard keyboard;
  // The frame loop reads every frame: select went down in a frame the keyboard was not asked in.
  platform::setControllerState(select);
  platform::readPadFrame();
  // select gives 0 while still held from that earlier frame and at its release; keySelect comes
  // only with the new press in the last frame.
  EXPECT_EQ(keysOf(keyboard, {select, select, 0, select}), (std::vector<int>{0, 0, 0, keySelect}));
}

TEST_F(chordFixture, selectWinsOverLInTheSameFrameAndActsOncePerPress) {
  chordKeyboard keyboard;
  // With select and L pressed together only keySelect is made, and L held on to the release acts
  // no more. The next press of L alone makes keyStart once, and holding it gives 0.
  EXPECT_EQ(keysOf(keyboard, {0, select | lTrigger, select | lTrigger, lTrigger, 0, lTrigger, lTrigger, 0}),
            (std::vector<int>{0, keySelect, 0, 0, 0, keyStart, 0, 0}));
}

TEST_F(chordFixture, rMidChordTogglesTheChartAndKeepsThePendingFirstPress) {
  chordKeyboard keyboard;
  EXPECT_FALSE(keyboard.chartShown());
  // The R press, R with square and the release make no key and show the chart; the left pressed
  // before R stays the chord's first press.
  EXPECT_EQ(keysOf(keyboard, {0, left, 0, rTrigger, rTrigger | square, 0}), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(keyboard.chartShown());
  EXPECT_EQ(keysOf(keyboard, {up}), std::vector<int>{'y'}) << "the d-pad left first press still waits";
  // A second press of R hides the chart again.
  EXPECT_EQ(keysOf(keyboard, {0, rTrigger, 0}), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(keyboard.chartShown());
}

TEST_F(chordFixture, theTraceNamesNonPrintableKeysButNeverPrintableCharacters) {
  chordKeyboard keyboard;
  traceCapture trace;
  // a, then backspace, then Ctrl-Z, then an accented a.
  const uint32_t circle = buttonBit(padButton::circle);
  // triangle then circle gives a; down gives backspace; right, then right with square, then
  // triangle gives Ctrl-Z; triangle with a circle tap then circle gives an accented a.
  keysOf(keyboard, {0, triangle, 0, circle, 0, down, 0, buttonBit(padButton::right),
                    buttonBit(padButton::right) | square, 0, triangle, 0, triangle, triangle | circle, triangle, 0, circle});
  // Printable characters, the accented a included, are traced as *; backspace and Ctrl-Z are
  // traced by number, 8 and 26. Each key adds exactly one line.
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"pressed: * 13,10", "pressed: 8 13,10", "pressed: 26 13,10",
                                                     "pressed: * 13,10"}));
}

TEST_F(chordFixture, eachRPressAsksForOneRedrawAndAHiddenChartDrawsNothing) {
  ASSERT_TRUE(startTestScreen());
  keyboardFolder::writeImage("./pics/keyboard.png", 480, 272, 0x0000FF);
  chordKeyboard keyboard;
  EXPECT_FALSE(keyboard.needsRedraw());
  keysOf(keyboard, {0, rTrigger});
  EXPECT_TRUE(keyboard.needsRedraw());
  // Asking again still finds true: asking does not clear the request, drawing does.
  EXPECT_TRUE(keyboard.needsRedraw());
  clearTestScreen();
  keyboard.draw();
  EXPECT_FALSE(keyboard.needsRedraw());
  // The shown chart is keyboard.png, written blue above.
  EXPECT_EQ(pixelRgb(5, 5), 0x0000FFu);
  keysOf(keyboard, {0, rTrigger});
  EXPECT_TRUE(keyboard.needsRedraw());
  clearTestScreen();
  keyboard.draw();
  // The second R hid the chart, so drawing leaves the cleared screen black.
  EXPECT_EQ(pixelRgb(5, 5), 0x000000u);
}

TEST_F(chordFixture, aLayerChangeWantsRedrawingUntilTheChartIsShownAndDrawn) {
  chordKeyboard keyboard;
  keysOf(keyboard, {0, left, left | cross, 0});
  ASSERT_EQ(keyboard.layer(), 1);
  // With the chart hidden, drawing does not clear the redraw request a layer change made; three
  // polls in a row still find it.
  for (int poll = 0; poll < 3; ++poll) {
    EXPECT_TRUE(keyboard.needsRedraw());
    keyboard.draw();
  }
  // Showing the chart with R and drawing it clears the request.
  keysOf(keyboard, {rTrigger, 0});
  keyboard.draw();
  EXPECT_FALSE(keyboard.needsRedraw());
}

TEST_F(chordFixture, theChartCarriesTheLettersOrDigitsBadge) {
  ASSERT_TRUE(startTestScreen());
  keyboardFolder::writeImage("./pics/keyboard.png", 480, 272, 0x0000FF);
  keyboardFolder::writeImage("./pics/letters.png", 40, 20, 0xFF0000);
  keyboardFolder::writeImage("./pics/numbers.png", 40, 20, 0x00FF00);
  chordKeyboard keyboard;
  keysOf(keyboard, {0, rTrigger, 0});
  // Pixel (430, 18) lies on the badge: red letters.png on layer 0, green numbers.png on layer 1,
  // and on layers 2 and 3 no badge, so the blue chart shows. (429, 18) is always chart, so the
  // badge starts at x 430.
  const uint32_t badges[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF};  // layers 2 and 3: no badge
  // Each of these held with down added, then released, moves to the next layer, as the assertion
  // below checks.
  const uint32_t toggles[4] = {0, left, up, buttonBit(padButton::right)};
  for (int layer = 0; layer < 4; ++layer) {
    if (layer > 0) keysOf(keyboard, {toggles[layer], toggles[layer] | down, 0});
    ASSERT_EQ(keyboard.layer(), layer);
    clearTestScreen();
    keyboard.draw();
    EXPECT_EQ(pixelRgb(430, 18), badges[layer]) << "layer " << layer;
    EXPECT_EQ(pixelRgb(429, 18), 0x0000FFu) << "layer " << layer;
  }
}

// The chart is checked when the keyboard is made and decoded for good when it is first shown; a
// chart gone before that is reported then, once, and only the badge is drawn.
TEST_F(chordFixture, theChartIsDecodedWhenFirstShownAndKept) {
  ASSERT_TRUE(startTestScreen());
  for (const bool removedBeforeShown : {false, true}) {
    SCOPED_TRACE(removedBeforeShown ? "chart removed before it is shown" : "chart in place");
    keyboardFolder::writeImage("./pics/keyboard.png", 480, 272, 0x0000FF);
    keyboardFolder::writeImage("./pics/letters.png", 40, 20, 0xFF0000);
    keyboardFolder::writeImage("./pics/numbers.png", 40, 20, 0x00FF00);
    chordKeyboard keyboard;
    EXPECT_FALSE(keyboard.chartDecoded()) << "nothing is held before the chart is shown";
    // The file goes after the keyboard is made but before the chart is first shown.
    if (removedBeforeShown) std::filesystem::remove("./pics/keyboard.png");
    traceCapture trace;
    keysOf(keyboard, {0, rTrigger, 0});
    for (int draw = 0; draw < 2; ++draw) {
      clearTestScreen();
      keyboard.draw();
      // Each draw is checked after keyboard.png is deleted at the end of the one before; with the
      // chart in place the blue comes from the image decoded at the first draw, with it gone only
      // the badge is drawn.
      EXPECT_EQ(pixelRgb(5, 5), removedBeforeShown ? 0x000000u : 0x0000FFu) << "draw " << draw;
      EXPECT_EQ(pixelRgb(430, 18), 0xFF0000u) << "draw " << draw;
      std::filesystem::remove("./pics/keyboard.png");
    }
    EXPECT_EQ(keyboard.chartDecoded(), !removedBeforeShown);
    const std::vector<std::string> reported = trace.lines();
    // The missing chart is reported once over both draws, and not at all when it was in place.
    EXPECT_EQ(std::count_if(reported.begin(), reported.end(),
                            [](const std::string& line) { return line.starts_with("Unable to load image ./pics/keyboard.png"); }),
              removedBeforeShown ? 1 : 0);
  }
}

TEST_F(chordFixture, missingImagesLeaveAKeyboardThatStillTypes) {
  ASSERT_TRUE(startTestScreen());
  chordKeyboard keyboard;
  // No image was written, so the shown chart draws nothing and the screen stays black, while
  // square, release, square still types 's'.
  keysOf(keyboard, {0, rTrigger, 0});
  clearTestScreen();
  keyboard.draw();
  EXPECT_EQ(pixelRgb(5, 5), 0x000000u);
  EXPECT_EQ(keysOf(keyboard, {0, square, 0, square}), (std::vector<int>{0, 0, 0, 's'}));
}

}  // namespace

// The text line input: what each key code does to the text and cursor, the shared keyboard
// chosen once from ./wembo.cfg, and the blinking cursor.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "graphics/renderList.h"
#include "keyboards/chordDecoder.h"
#include "keyboards/chordKeyboard.h"
#include "keyboards/controllerMapping.h"
#include "keyboards/gridEngine.h"
#include "keyboards/gridKeyboard.h"
#include "keyboards/keyboardChoice.h"
#include "platform/clock.h"
#include "platform/frameWake.h"
#include "platform/controller.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/sentenceName.h"
#include "tests/support/screenKit.h"
#include "tests/support/traceCapture.h"
#include "ui/textInputKit.h"
#include "ui/textLineInput.h"
#include "ui/windowManager.h"

namespace {

// An input whose Enter is counted; a form field's size by default.
class testInput : public textLineInput {
 public:
  // The columns argument also acts as the length limit here. The edit cases pass 5, so "abcd" (4
  // cells) plus a two-cell wide character (6) is refused.
  testInput(windowManager& windows, textInputKit& kit, int32_t columns = 40, int32_t x = 2, int32_t y = 234)
      : textLineInput(windows, kit) {
    initInput(columns, x, y, 0x000000FF);
  }
  // Every line feed or carriage return comes here. selectStartAndEnterChooseTheNextWindow expects
  // menu back and counts two enters.
  windowName onEnter() override {
    ++enters;
    return windowName::menu;
  }
  int enters = 0;
};

// Stands in for the shared keyboard where codes no button makes are needed.
class queuedKeyboard : public onScreenKeyboard {
 public:
  // The pad frame is ignored, and one queued code is returned per call. Once the queue is empty,
  // keyNone is returned, so extra frames leave the text alone.
  int readKey(const padFrame&) override {
    if (codes.empty()) return keyNone;
    const int code = codes.front();
    codes.pop_front();
    return code;
  }
  void setPosition(const int&, const int&) override {}
  // This always returns false, so a redraw depends only on the input's own text, cursor and blink
  // state.
  bool needsRedraw() override { return false; }
  void draw() override {}
  void activate() override {}
  // Tests may refill this through the reference queueKeys returns, because the kit owns the
  // keyboard.
  std::deque<int> codes;
};

class textLineInputFixture : public testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock at 100000 ms makes the blink phases repeatable. TearDown puts the real clock
    // back.
    platform::setFixedClock(100000);
  }
  void TearDown() override {
    // Controller bits set by the button tests are cleared so they cannot leak into the next test's
    // frames.
    platform::clearControllerState();
    platform::useRealClock();
    // Dropping the kit makes the next test read the choice file afresh, as a new run would.
    freshKit();
  }
  // The kit of the run, made from the choice file when first asked for, as the start-up makes it.
  textInputKit& kit() {
    // The kit is built on the first call only. A test that writes the choice file must do so
    // before calling kit(), or must call freshKit() first.
    if (!madeKit) madeKit = std::make_unique<textInputKit>(keyboardFromChoiceFile("./wembo.cfg"));
    return *madeKit;
  }
  // Forgets the kit: the next kit is the first of a run.
  void freshKit() {
    madeKit.reset();
  }
  // Replaces the kit's keyboard with one that returns codes.
  queuedKeyboard& queueKeys(const std::vector<int>& codes) {
    auto keyboard = std::make_unique<queuedKeyboard>();
    keyboard->codes.assign(codes.begin(), codes.end());
    // The reference is taken before the move, because the unique_ptr is empty afterwards. It stays
    // usable while the kit holds the keyboard.
    queuedKeyboard& kept = *keyboard;
    kit().setKeyboard(std::move(keyboard));
    return kept;
  }
  static void feed(textLineInput& input, size_t frames) {
    // Each frame is one handleInput on the current controller state. With a queued keyboard, that
    // consumes one code per frame.
    for (size_t frame = 0; frame < frames; ++frame) input.handleInput(platform::readPadFrame());
  }
  keyboardFolder folder;
  windowManager windows;
  std::unique_ptr<textInputKit> madeKit;
};

struct editCase {
  // This text is both the failure message and, through sentenceName, the test's name.
  const char* what;
  std::vector<int> codes;
  std::u32string text;
  // The expected cursor, as an index into text in char32_t units after all codes are fed.
  int cursor;
};

// Shown in test names and failures as its sentence, not as raw bytes.
void PrintTo(const editCase& c, std::ostream* out) { *out << c.what; }

// Short aliases keep the table rows readable.
constexpr int left = keyCursorLeft, right = keyCursorRight, bs = keyBackspace;

// Each case is typed into a five-column input, one code per frame. For example, {'e', 0x301, 'x',
// left, left} ends at cursor 0, because one step crosses both e and its mark.
const editCase editCases[] = {
    {"a second space in a row is refused", {'a', ' ', ' '}, U"a ", 2},
    {"a space at the start is refused", {'a', left, ' '}, U"a", 0},
    {"a space goes between two letters", {'a', 'b', left, ' '}, U"a b", 2},
    {"a space before a space is refused", {'a', ' ', 'b', left, left, ' '}, U"a b", 1},
    {"a space is refused anywhere while the text ends in a space",
     {'a', 'b', ' ', 'c', ' ', left, left, left, left, ' '}, U"ab c ", 1},
    {"backspace removes the character before the cursor", {'a', 'b', 'c', left, bs}, U"ac", 1},
    {"backspace at the start changes nothing", {'a', left, bs}, U"a", 0},
    {"the cursor stops at the end", {'a', 'b', right, right}, U"ab", 2},
    {"the cursor stops at the start", {'a', left, left, left}, U"a", 0},
    {"right on an empty text stays at 0", {right}, U"", 0},
    {"characters go in at the cursor", {'a', 'c', left, 'b'}, U"abc", 2},
    {"code points beyond ASCII are inserted", {0xE9, 0x263A}, U"\u00E9\u263A", 2},
    {"the cursor steps over a letter with its mark at once", {'e', 0x301, 'x', left, left}, U"e\u0301x", 0},
    {"backspace takes a letter with its mark", {'a', 'e', 0x301, bs}, U"a", 1},
    {"a wide character that would pass the length is refused", {'a', 'b', 'c', 'd', 0x4F60}, U"abcd", 4},
    {"the variant key turns the letter before the cursor into its first variant", {'n', keyNextVariant}, U"\u00F1", 1},
    {"the variant key steps through the variants and back to the plain letter",
     {'c', keyNextVariant, keyNextVariant, keyNextVariant, keyNextVariant}, U"c", 1},
    {"the variant key changes the letter before the cursor, not the last one",
     {'e', 'x', left, keyNextVariant}, U"\u00E9x", 1},
    {"the previous variant key goes from the plain letter to its last variant and back",
     {'a', keyPreviousVariant, keyPreviousVariant, keyNextVariant, keyNextVariant}, U"a", 1},
    {"the previous variant key steps back through the variants", {'a', keyPreviousVariant, keyPreviousVariant}, U"\u0105", 1},
    {"the variant key leaves a character without variants and the empty start alone",
     {keyNextVariant, 'k', keyNextVariant}, U"k", 1},
};

class textLineInputEdits : public textLineInputFixture, public testing::WithParamInterface<editCase> {};

TEST_P(textLineInputEdits, leaveTheExpectedTextAndCursor) {
  // With five columns, the wide-character case is refused: 4 cells plus 2 is more than 5.
  testInput input(windows, kit(), 5);
  queueKeys(GetParam().codes);
  // Feeding exactly as many frames as codes consumes the whole queue.
  feed(input, GetParam().codes.size());
  EXPECT_EQ(input.getText(), GetParam().text) << GetParam().what;
  EXPECT_EQ(input.cursorPosition(), GetParam().cursor) << GetParam().what;
}

// The name generator turns each case's sentence into its test name.
INSTANTIATE_TEST_SUITE_P(keyCodes, textLineInputEdits, testing::ValuesIn(editCases),
                         [](const testing::TestParamInfo<editCase>& info) { return sentenceName(info.param.what); });

TEST_F(textLineInputFixture, codes5To31OtherThanBackspaceAndEnterAreInsertedAsCharacters) {
  testInput input(windows, kit());
  std::vector<int> codes;
  std::u32string expected;
  // This covers every control code from 5 to 31 except backspace, line feed and carriage return,
  // which the other tests handle.
  for (int code = 5; code <= 31; ++code) {
    if (code == keyBackspace || code == keyLineFeed || code == keyCarriageReturn) continue;
    codes.push_back(code);
    expected += static_cast<char32_t>(code);
  }
  queueKeys(codes);
  feed(input, codes.size());
  EXPECT_EQ(input.getText(), expected);
  // None of these codes reaches onEnter.
  EXPECT_EQ(input.enters, 0);
}

TEST_F(textLineInputFixture, theCharacterAfterMaxLengthIsIgnoredAndBackspaceFreesAPlace) {
  testInput input(windows, kit());
  // Forty x's fill the default 40-column input exactly.
  queuedKeyboard& keyboard = queueKeys(std::vector<int>(40, 'x'));
  feed(input, 40);
  keyboard.codes = {'y', bs, 'z'};
  // A single frame consumes only the 'y', which is refused because the line is full.
  input.handleInput(platform::readPadFrame());
  EXPECT_EQ(input.getText(), std::u32string(40, U'x'));
  // Two frames consume the backspace, which frees the last place, and the 'z', which takes it. The
  // cursor ends at 40.
  feed(input, 2);
  EXPECT_EQ(input.getText(), std::u32string(39, U'x') + U"z");
  EXPECT_EQ(input.cursorPosition(), 40);
}

TEST_F(textLineInputFixture, backspaceAtTheStartStillRedraws) {
  testInput input(windows, kit());
  queueKeys({bs});
  // Drawing first clears the dirty state, so the next check shows that the backspace itself asked
  // for the redraw.
  input.draw();
  ASSERT_FALSE(input.needsRedraw());
  input.handleInput(platform::readPadFrame());
  EXPECT_TRUE(input.needsRedraw());
  traceCapture trace;
  input.draw();
  // Exactly one trace line shows a single full redraw, even though the text did not change.
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"Redrawing TLI"});
}

TEST_F(textLineInputFixture, selectStartAndEnterChooseTheNextWindow) {
  // Four windows are appended before the tested one. With them in place, select yields overMenu.
  for (int i = 0; i < 4; ++i) windows.append(std::make_unique<testInput>(windows, kit()));
  testInput input(windows, kit());
  input.name = windowName::chat;
  queueKeys({keySelect, keyStart, keyLineFeed, keyCarriageReturn, 'a'});
  EXPECT_EQ(input.handleInput(platform::readPadFrame()), windowName::overMenu) << "select: the topmost window";
  EXPECT_EQ(input.handleInput(platform::readPadFrame()), windowName::contacts) << "start";
  EXPECT_EQ(input.handleInput(platform::readPadFrame()), windowName::menu) << "line feed: onEnter's";
  EXPECT_EQ(input.handleInput(platform::readPadFrame()), windowName::menu) << "carriage return: onEnter's";
  // An ordinary letter returns the input's own name, set to chat above.
  EXPECT_EQ(input.handleInput(platform::readPadFrame()), windowName::chat) << "a letter: stays";
  EXPECT_EQ(input.enters, 2);
}

TEST_F(textLineInputFixture, theKeyboardIsChosenOnceByTheFirstInput) {
  // This choice gives the chord keyboard, and it is written before the first kit() call.
  keyboardFolder::writeChoice("rivodar grid\n");
  testInput first(windows, kit());
  onScreenKeyboard* chosen = kit().keyboard();
  EXPECT_NE(dynamic_cast<chordKeyboard*>(chosen), nullptr);
  // Rewriting the choice after the kit exists changes nothing: kit() builds the keyboard once per
  // run.
  keyboardFolder::writeChoice("grid\n");
  testInput second(windows, kit());
  EXPECT_EQ(kit().keyboard(), chosen) << "no cursor image was found, yet the choice stays made";
}

TEST_F(textLineInputFixture, aMissingOrDifferentChoiceFileGivesTheGridKeyboard) {
  testInput missing(windows, kit());
  EXPECT_NE(dynamic_cast<gridKeyboard*>(kit().keyboard()), nullptr);
  // Without freshKit the kit from the missing-file case would be reused, and the new choice would
  // never be read.
  freshKit();
  // Leading blanks, a line break and a capital R still give the grid keyboard.
  keyboardFolder::writeChoice("  \n Rivodar");
  testInput capitalised(windows, kit());
  EXPECT_NE(dynamic_cast<gridKeyboard*>(kit().keyboard()), nullptr);
}

TEST_F(textLineInputFixture, typesWithTheGridKeyboardsButtons) {
  testInput input(windows, kit());
  // The stick values are the two extremes of a signed 16-bit axis.
  platform::setControllerState(buttonBit(padButton::square), -32768, -32768);
  input.handleInput(platform::readPadFrame());
  // A frame with no buttons separates the first press from the next.
  platform::setControllerState(0, -32768, -32768);
  input.handleInput(platform::readPadFrame());
  platform::setControllerState((buttonBit(padButton::r)) | (buttonBit(padButton::cross)), 32767, 32767);
  input.handleInput(platform::readPadFrame());
  EXPECT_EQ(input.getText(), U"aY");
  // R held with up turns the Y into its first variant.
  platform::setControllerState(buttonBit(padButton::r), 32767, 32767);
  input.handleInput(platform::readPadFrame());
  // Pressing up while R is held moves the letter before the cursor to its first variant, here Y to
  // Ý.
  platform::setControllerState(buttonBit(padButton::r) | buttonBit(padButton::up), 32767, 32767);
  input.handleInput(platform::readPadFrame());
  EXPECT_EQ(input.getText(), U"a\u00DD");
}

TEST_F(textLineInputFixture, typesWithTheChordKeyboardsButtons) {
  keyboardFolder::writeChoice("rivodar");
  testInput input(windows, kit());
  const uint32_t dpadLeft = buttonBit(padButton::left), cross = buttonBit(padButton::cross), square = buttonBit(padButton::square);
  // An empty frame lies between presses so that each press registers as a new one.
  for (uint32_t buttons : {0u, dpadLeft, 0u, dpadLeft, 0u, cross, 0u, square, 0u, square}) {
    platform::setControllerState(buttons);
    input.handleInput(platform::readPadFrame());
  }
  EXPECT_EQ(input.getText(), U"b s");
  // Holding triangle and tapping circle twice before the second press makes an à.
  const uint32_t triangle = buttonBit(padButton::triangle), circle = buttonBit(padButton::circle);
  // Triangle stays down while circle is pressed and released twice. Then everything is released
  // and circle is pressed alone.
  for (uint32_t buttons : {0u, triangle, triangle | circle, triangle, triangle | circle, triangle, 0u, circle}) {
    platform::setControllerState(buttons);
    input.handleInput(platform::readPadFrame());
  }
  EXPECT_EQ(input.getText(), U"b s\u00E0");
}

// A line of 100 characters, words of four letters and a blank.
std::u32string hundredCharacters() {
  std::u32string text;
  // There are twenty words of five characters, all one cell wide, so the line is 100 long. The
  // first letters run from a to t, and each word ends in a blank.
  for (int i = 0; i < 20; ++i) text += static_cast<char32_t>(U'a' + i % 26) + std::u32string(U"bcd ");
  return text;
}

TEST_F(textLineInputFixture, aLineLongerThanItsColumnsScrollsToTheCursorWithAMarkOnEachSideWhereTextIsHidden) {
  testInput input(windows, kit(), 79);
  // A capacity of 400 lets all 100 characters in, although the input has only 79 columns.
  input.setCapacity(400);
  const std::u32string text = hundredCharacters();
  input.setText(text);
  // 79 columns: the mark before, 76 characters, the cursor's cell after them and the cell kept
  // for the mark after.
  EXPECT_EQ(input.firstShown(), 24);
  // The mark before takes the first column, and the cursor sits at 100, after the last character.
  EXPECT_EQ(input.shownLine(), U"\u00AB" + text.substr(24));
  queuedKeyboard& keyboard = queueKeys(std::vector<int>(100, left));
  feed(input, 100);
  EXPECT_EQ(input.firstShown(), 0);
  // At cursor 0 no mark is needed before the text: 78 characters plus the mark after make 79.
  EXPECT_EQ(input.shownLine(), text.substr(0, 78) + U"\u00BB") << "the mark after the text in view";
  keyboard.codes.assign(50, right);
  feed(input, 50);
  // Fifty steps right put the cursor at 50, which is still inside the 78 shown characters, so the
  // view stays put.
  EXPECT_EQ(input.firstShown(), 0) << "the cursor is still in view";
  keyboard.codes.assign(50, right);
  feed(input, 50);
  // Back at 100, the view returns to the same first character as after setText.
  EXPECT_EQ(input.firstShown(), 24);
  // Deleting at the end brings the view back left as far as it stays full.
  keyboard.codes.assign(30, bs);
  feed(input, 30);
  // Seventy characters plus the cursor fit in 79 columns, so both marks go.
  EXPECT_EQ(input.getText(), text.substr(0, 70));
  EXPECT_EQ(input.firstShown(), 0);
  EXPECT_EQ(input.shownLine(), text.substr(0, 70));
}

TEST_F(textLineInputFixture, nearItsEndTheLineSaysHowManyCellsAreLeftAndWhenFullSaysSoAndRefusesMore) {
  testInput input(windows, kit(), 79);
  // A capacity of 120 leaves 20 places after the 100-character text.
  input.setCapacity(120);
  const std::u32string text = hundredCharacters();
  input.setText(text);
  // 20 left: the sign and its blank take 8 columns, the marks and the cursor 2.
  EXPECT_EQ(input.shownLine(), U"\u00AB" + text.substr(32));
  queuedKeyboard& keyboard = queueKeys(std::vector<int>(25, 'z'));
  feed(input, 25);
  // Only 20 of the 25 z's fit, which brings the text to the capacity of 120.
  EXPECT_EQ(input.getText(), text + std::u32string(20, U'z')) << "the 21st z does not fit";
  // "full" and its blank take 5 columns.
  EXPECT_EQ(input.shownLine(), U"\u00AB" + (text + std::u32string(20, U'z')).substr(49));
  // One backspace at the end frees one place.
  keyboard.codes = {bs};
  feed(input, 1);
  EXPECT_EQ(input.getText().size(), 119u);
}

class textLineInputCursor : public textLineInputFixture {
 protected:
  void SetUp() override {
    textLineInputFixture::SetUp();
    // The pixel checks below need the test screen.
    ASSERT_TRUE(startTestScreen());
    // The cursor image is red, so every red pixel checked is the cursor and black is its absence.
    keyboardFolder::writeImage("./pics/blinker.png", 3, 13, 0xFF0000);
  }
  // Draws the shown input with the cursor in its visible phase.
  static void drawVisible(textLineInput& input) {
    clearTestScreen();
    // Each advance of 501 ms passes one half-second blink, which flips the cursor's phase.
    platform::advanceFixedClock(501);
    input.draw();
  }
};

TEST_F(textLineInputCursor, startsTwoPixelsLeftOfTheInputAtPositionZero) {
  testInput input(windows, kit(), 40, 50, 100);
  queueKeys({});
  input.show();
  drawVisible(input);
  // The input starts at x 50 and the cursor at 48. Pixel 47, just left of it, stays black.
  EXPECT_EQ(pixelRgb(48, 100), 0xFF0000u);
  EXPECT_EQ(pixelRgb(47, 100), 0x000000u);
  queueKeys({'a', 'b'});
  feed(input, 2);
  platform::advanceFixedClock(501);
  // This draw flips to the hidden phase, so drawVisible's next advance shows the cursor again.
  input.draw();  // the invisible phase
  drawVisible(input);
  // Two one-cell letters take 12 pixels: 50 + 12 - 2 = 60.
  EXPECT_EQ(pixelRgb(60, 100), 0xFF0000u);
  // Below the old cursor position the screen stays black.
  EXPECT_EQ(pixelRgb(48, 112), 0x000000u);
}

TEST_F(textLineInputCursor, standsAfterTheCellsOfTheCharactersBeforeIt) {
  testInput input(windows, kit(), 40, 50, 100);
  // The wide character takes 12 pixels, and e with its combining mark takes 6.
  queueKeys({0x4F60, 'e', 0x301});
  input.show();
  feed(input, 3);
  drawVisible(input);
  // A wide character (12 pixels) and e with its accent (6): the cursor 2 pixels left of x = 68.
  EXPECT_EQ(pixelRgb(66, 100), 0xFF0000u);
  // The changed area begins at the cursor's left edge.
  EXPECT_EQ(input.changedArea().x, 66);
}

TEST_F(textLineInputCursor, blinksEveryHalfSecondWhileShownOnly) {
  testInput input(windows, kit(), 40, 50, 100);
  queueKeys({});
  // The input has not been shown, so after this draw the clock alone must not ask for a redraw.
  input.draw();
  platform::advanceFixedClock(1000);
  EXPECT_FALSE(input.needsRedraw()) << "a hidden input redraws only when dirty";
  input.show();
  // show() marks the input dirty.
  EXPECT_TRUE(input.needsRedraw());
  input.draw();
  EXPECT_FALSE(input.needsRedraw());
  platform::advanceFixedClock(500);
  // Exactly 500 ms is not enough for a blink; one more millisecond is.
  EXPECT_FALSE(input.needsRedraw());
  platform::advanceFixedClock(1);
  EXPECT_TRUE(input.needsRedraw());
}

TEST_F(textLineInputCursor, aShownInputGivesTheFrameItsNextBlinkAndAHiddenOneNothing) {
  testInput input(windows, kit(), 40, 50, 100);
  queueKeys({});
  input.draw();
  // Clearing the marks means frameDeadline reports only what the following calls leave.
  platform::forgetFrameMarks();
  EXPECT_FALSE(input.needsRedraw());
  EXPECT_FALSE(platform::frameDeadline().has_value()) << "a hidden input does not blink";
  input.show();
  // The draw above ran at the fixed start time, so the first blink is 501 ms later. Each blink
  // after that adds 501 more.
  const uint32_t blinkAt = platform::nowMs() + 501;  // the draw above set the phase
  for (int blink = 0; blink < 3; ++blink) {
    platform::forgetFrameMarks();
    EXPECT_FALSE(input.needsRedraw());
    EXPECT_EQ(platform::frameDeadline(), std::optional<uint32_t>(blinkAt + 501 * blink));
    // A main loop that slept until then blinks in that very frame.
    platform::setFixedClock(*platform::frameDeadline());
    EXPECT_TRUE(input.needsRedraw());
    EXPECT_TRUE(input.onlyBlinks());
    input.draw();
  }
  // The marks are cleared so no deadline carries into the next test.
  platform::forgetFrameMarks();
}

TEST_F(textLineInputCursor, aRedrawForTheBlinkAloneIsToldApartFromOneForATypedKey) {
  testInput input(windows, kit(), 40, 50, 100);
  queueKeys({'a'});
  input.show();
  input.draw();
  platform::advanceFixedClock(501);
  ASSERT_TRUE(input.needsRedraw());
  // Only the blink is due, so the redraw counts as a blink alone.
  EXPECT_TRUE(input.onlyBlinks());
  input.handleInput(platform::readPadFrame());
  ASSERT_TRUE(input.needsRedraw());
  EXPECT_FALSE(input.onlyBlinks()) << "the blink is due, but a key was typed too";
  input.draw();
  // A draw settles both the typed key and the blink.
  EXPECT_FALSE(input.needsRedraw());
  EXPECT_FALSE(input.onlyBlinks());
}

TEST_F(textLineInputCursor, isNotDrawnWhileTheInputIsHidden) {
  testInput input(windows, kit(), 40, 50, 100);
  queueKeys({});
  // show() is never called, so even the visible phase draws no cursor.
  drawVisible(input);
  EXPECT_EQ(pixelRgb(48, 100), 0x000000u);
}

// This runs on the base fixture, which writes no blinker image.
TEST_F(textLineInputFixture, aMissingCursorImageDrawsNoCursor) {
  ASSERT_TRUE(startTestScreen());
  testInput input(windows, kit(), 40, 50, 100);
  queueKeys({});
  input.show();
  // Both phases are checked, which covers the columns where the cursor would be, 44 to 55.
  for (int phase = 0; phase < 2; ++phase) {
    clearTestScreen();
    platform::advanceFixedClock(501);
    input.draw();
    for (int x = 44; x < 56; ++x) EXPECT_EQ(pixelRgb(x, 100), 0x000000u) << "x " << x << " phase " << phase;
  }
}

}  // namespace

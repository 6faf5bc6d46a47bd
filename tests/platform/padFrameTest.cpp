// The one read of the controller a frame: what is held, what went down and what came up, as the
// screens and keyboards see it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/padFrame.h"

namespace {

// "held cross up | pressed up | released square | stick 0 -32768": the stick only when off centre.
std::string describe(const padFrame& pad) {
  // For every button in padButton index order, its name goes into each group it belongs to with a
  // leading space, so the expected strings list buttons in that order ("held down up", not "held
  // up down").
  std::string held, pressed, released;
  for (int index = 0; index < padButtonCount; ++index) {
    const auto button = static_cast<padButton>(index);
    const std::string name = std::string(" ") + platform::controllerButtonName(button);
    if (pad.held(button)) held += name;
    if (pad.pressed(button)) pressed += name;
    if (pad.released(button)) released += name;
  }
  // A group with no buttons reads " -", so a frame at rest reads "held - | pressed - | released
  // -".
  std::string text = "held" + (held.empty() ? " -" : held) + " | pressed" + (pressed.empty() ? " -" : pressed) +
                     " | released" + (released.empty() ? " -" : released);
  // The stick part is appended only when either axis is off centre, so rows with a centred stick
  // end at the released group.
  if (pad.stickX() != 0 || pad.stickY() != 0) {
    text += " | stick " + std::to_string(pad.stickX()) + " " + std::to_string(pad.stickY());
  }
  return text;
}

class padFrameTest : public testing::Test {
 protected:
  // Clearing before and after each test means no held state carries over between tests; the third
  // test shows a held button reads as newly pressed after a clear.
  void SetUp() override { platform::clearControllerState(); }
  void TearDown() override { platform::clearControllerState(); }
};

}  // namespace

TEST_F(padFrameTest, each_frame_tells_what_went_down_what_stays_down_and_what_came_up) {
  // Each buttonBit value is a single bit, so a frame holding several buttons is their bitwise or.
  const uint32_t cross = buttonBit(padButton::cross), up = buttonBit(padButton::up), down = buttonBit(padButton::down);
  struct frameInput {
    uint32_t buttons;
    // Defaults to centre, so a frame given only its buttons (such as {cross}) has no stick part in
    // its description.
    int16_t stickY = 0;
  };
  struct row {
    const char* what;
    std::vector<frameInput> frames;
    std::vector<std::string> seen;
  };
  // Each row lists one expected description per frame, in order; seen is compared whole, so the
  // two vectors must have equal length.
  const row rows[] = {
      {"a press", {{0}, {cross}}, {"held - | pressed - | released -", "held cross | pressed cross | released -"}},
      {"a hold",
       {{cross}, {cross}, {cross}},
       {"held cross | pressed cross | released -", "held cross | pressed - | released -",
        "held cross | pressed - | released -"}},
      {"a release", {{cross}, {0}}, {"held cross | pressed cross | released -", "held - | pressed - | released cross"}},
      {"two buttons at once",
       {{0}, {cross | up}, {cross}},
       {"held - | pressed - | released -", "held cross up | pressed cross up | released -",
        "held cross | pressed - | released up"}},
      {"a second button while the first stays down",
       {{up}, {up | down}, {down}},
       {"held up | pressed up | released -", "held down up | pressed down | released -",
        "held down | pressed - | released up"}},
      {"the stick beside a held button",
       {{cross, -32768}, {cross, 0}},
       {"held cross | pressed cross | released - | stick 0 -32768", "held cross | pressed - | released -"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Cleared per row so each row's first frame is measured from rest: in "a hold" the first
    // {cross} reads as pressed and only the later ones as held alone.
    platform::clearControllerState();
    std::vector<std::string> seen;
    for (const frameInput& input : r.frames) {
      platform::setControllerState(input.buttons, 0, input.stickY);
      // Each read compares the state just set with the state at the previous read; that is how
      // pressed and released come out.
      seen.push_back(describe(platform::readPadFrame()));
    }
    EXPECT_EQ(seen, r.seen);
  }
}

TEST_F(padFrameTest, a_group_acts_when_one_of_it_goes_down_from_rest_and_not_when_another_joins) {
  const padButtons lists{padButton::up, padButton::down};
  const uint32_t up = buttonBit(padButton::up), down = buttonBit(padButton::down);
  // Expected, frame by frame: nothing held (false); up from rest (true); down joins a held up
  // (false); up lifts, down stays (false); rest (false); down and up together from rest (true);
  // cross, outside the group (false).
  const uint32_t frames[] = {0, up, up | down, down, 0, down | up, buttonBit(padButton::cross)};
  std::vector<bool> acted;
  for (const uint32_t held : frames) {
    platform::setControllerState(held);
    acted.push_back(platform::readPadFrame().pressedFromRest(lists));
  }
  EXPECT_EQ(acted, (std::vector<bool>{false, true, false, false, false, true, false}));
}

TEST_F(padFrameTest, forgetting_the_controller_state_makes_a_held_button_new_again) {
  platform::setControllerState(buttonBit(padButton::r));
  ASSERT_TRUE(platform::readPadFrame().pressed(padButton::r));
  // A second read of the unchanged state reports the button held but no longer pressed.
  ASSERT_FALSE(platform::readPadFrame().pressed(padButton::r));
  platform::clearControllerState();
  platform::setControllerState(buttonBit(padButton::r));
  EXPECT_TRUE(platform::readPadFrame().pressed(padButton::r));
}

// The desktop keyboard reports a key pressed and let go between two frames as held for one frame:
// pressed in it, released in the next.
TEST_F(padFrameTest, a_key_tapped_within_one_frame_is_pressed_in_that_frame_and_released_in_the_next) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_NE(SDL_SetVideoMode(16, 16, 32, 0), nullptr) << SDL_GetError();
  // A first frame with no events queued sets the baseline at rest.
  platform::controllerFrame();
  EXPECT_EQ(describe(platform::readPadFrame()), "held - | pressed - | released -");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_k;  // cross
  ASSERT_EQ(SDL_PushEvent(&key), 0);
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  // Both the key-down and the key-up are queued before the next controllerFrame, so they fall
  // within one frame.
  ASSERT_EQ(SDL_PushEvent(&key), 0);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 2; ++frame) {
    // Frame 0 takes both queued events yet reports cross held and pressed; frame 1 reports it
    // released.
    platform::controllerFrame();
    seen.push_back(describe(platform::readPadFrame()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"held cross | pressed cross | released -",
                                            "held - | pressed - | released cross"}));
  SDL_Quit();
}

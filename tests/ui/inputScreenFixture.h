// A screen for text input tests: the shipped images copied into a temporary plug-in folder, the
// font, a fixed clock and the background; buttons set per frame; screenshots to WEMBO_SCREENSHOT_DIR
// when it names a folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "graphics/compactImage.h"
#include "graphics/font.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/screenshot.h"
#include "tests/keyboards/keyboardFolder.h"
#include "tests/support/screenKit.h"
#include "ui/textLineInput.h"
#include "ui/windowManager.h"

class inputScreenFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startTestScreen());
    for (const char* sub : {"pics", "graphics"}) {
      std::filesystem::copy(std::filesystem::path(WEMBO_SOURCE_DIR) / "assets" / sub, sub,
                            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    platform::setFixedClock(1000);
    background = std::make_unique<compactImage>("./pics/bg.png");
  }
  void TearDown() override {
    platform::clearControllerState();
    platform::useRealClock();
  }
  // One frame with these buttons and stick held.
  static void type(textLineInput& input, uint32_t buttons, int16_t x = 0, int16_t y = 0) {
    platform::setControllerState(buttons, x, y);
    input.handleInput(platform::readPadFrame());
  }
  // The background, then the input with its keyboard and cursor (visible phase); returns a
  // checksum of area so that screens can be told apart.
  uint32_t screen(textLineInput& input, const std::string& name, SDL_Rect area) {
    background->draw();
    platform::advanceFixedClock(501);
    input.dirty = true;
    input.draw();
    if (input.needsRedraw()) input.draw();
    if (const char* dir = std::getenv("WEMBO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
      platform::writeScreenshot((std::filesystem::path(dir) / (name + ".png")).string(), nullptr);
    }
    uint32_t sum = 0;
    for (int y = area.y; y < area.y + area.h; y += 3) {
      for (int x = area.x; x < area.x + area.w; x += 3) sum = sum * 31 + pixelRgb(x, y);
    }
    return sum;
  }
  keyboardFolder folder;
  std::unique_ptr<drawable> background;
  windowManager windows;
};

// A temporary plug-in folder for keyboard and text input tests: the test runs inside it, with
// ./pics, ./graphics and ./wembo.cfg written as each test needs them.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/screenshot.h"

class keyboardFolder {
 public:
  keyboardFolder() : previous(std::filesystem::current_path()) {
    static int serial = 0;
    folder = std::filesystem::temp_directory_path() /
             ("wembo-keyboards-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "pics");
    std::filesystem::create_directories(folder / "graphics");
    std::filesystem::current_path(folder);
  }
  ~keyboardFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(folder, ignored);
  }
  keyboardFolder(const keyboardFolder&) = delete;
  keyboardFolder& operator=(const keyboardFolder&) = delete;

  // A w x h PNG of one colour (0xRRGGBB) at the relative path.
  static void writeImage(const std::string& path, int w, int h, uint32_t rgb) {
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    platform::writePng(image, path, nullptr);
    SDL_FreeSurface(image);
  }

  // Full keyboard images of the four modes in fullColours, highlight sheets in highlightColour.
  static void writeGridImages(const uint32_t (&fullColours)[4], uint32_t highlightColour) {
    const char* names[4] = {"keys", "keys_c", "nums", "nums_c"};
    const char* sheets[4] = {"keys_s", "keys_s_c", "nums_s", "nums_s_c"};
    for (int mode = 0; mode < 4; ++mode) {
      writeImage(std::string("./graphics/") + names[mode] + ".png", 172, 172, fullColours[mode]);
      writeImage(std::string("./graphics/") + sheets[mode] + ".png", 192, 192, highlightColour);
    }
  }

  static void writeChoice(const std::string& contents) { std::ofstream("./wembo.cfg") << contents; }

  const std::filesystem::path& path() const { return folder; }

 private:
  std::filesystem::path previous;
  std::filesystem::path folder;
};

// Screenshot comparison: pixel-exact, with the blinking text cursor as the only allowed difference.
#include "tests/support/shotComparison.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An image as 0xRRGGBB pixels (alpha dropped), row by row.
struct rgbImage {
  // Width and height stay 0, both vectors stay empty and read stays false when loading fails;
  // callers check read before touching any pixel.
  int w = 0;
  int h = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> alpha;
  bool read = false;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
  // Only full alpha counts as opaque, so partly transparent edge pixels of an image never explain
  // a difference.
  bool opaqueAt(int x, int y) const { return alpha[static_cast<size_t>(y * w + x)] == 255; }
};

// Returns read false when the file cannot be loaded or the 32-bit surface cannot be made.
rgbImage loadRgb(const fs::path& path) {
  rgbImage image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return image;
  // With these masks every 32-bit word reads as 0xAARRGGBB, whatever format the file had.
  SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x00FF0000, 0x0000FF00,
                                           0x000000FF, 0xFF000000);
  if (rgba != nullptr) {
    // A plain copy that keeps the alpha channel: no blending with the cleared target.
    SDL_SetAlpha(loaded, 0, 255);
    SDL_BlitSurface(loaded, nullptr, rgba, nullptr);
    // A source without an alpha mask has each pixel recorded as opaque instead of using the copied
    // alpha byte.
    const bool hasAlpha = loaded->format->Amask != 0;
    image.w = rgba->w;
    image.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
      for (int x = 0; x < rgba->w; ++x) {
        // Keeping only the low 24 bits makes equality a comparison of RGB alone.
        image.pixels.push_back(row[x] & 0xFFFFFF);
        image.alpha.push_back(hasAlpha ? static_cast<uint8_t>(row[x] >> 24) : 255);
      }
    }
    image.read = true;
    SDL_FreeSurface(rgba);
  }
  SDL_FreeSurface(loaded);
  return image;
}

// Where the text line inputs of the screens stand (chat input, the form's two fields): x, y and
// columns. The cursor image's left edge is at x + 6 * cursor - 2 for a cursor of 0 to columns.
struct inputPlace {
  int x, y, columns;
};
// For the first place, a cursor at column 10 puts the image's left edge at 2 + 6 * 10 - 2 = 60;
// the top is always the place's y.
constexpr inputPlace inputPlaces[] = {{2, 234, 79}, {61, 203, 40}, {61, 223, 40}};
constexpr int cellWidth = 6;
constexpr int cursorOffsetX = -2;

// Blending may round each channel by one step.
bool nearColour(uint32_t a, uint32_t b) {
  // Shifts 0, 8 and 16 pick blue, green and red; each may differ by at most 2, so 0x102030 and
  // 0x122230 are near while 0x132030 is not.
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
  }
  return true;
}

struct difference {
  int x, y;
  uint32_t shot, reference;
};

// Whether the cursor image with its top-left corner at (left, top) explains every difference.
bool cursorExplains(const rgbImage& cursor, int left, int top, const std::vector<difference>& differences) {
  for (const difference& d : differences) {
    const int cx = d.x - left, cy = d.y - top;
    // A difference outside the image, or on a transparent pixel of it, rules this placement out.
    if (cx < 0 || cy < 0 || cx >= cursor.w || cy >= cursor.h || !cursor.opaqueAt(cx, cy)) return false;
    // The cursor may be visible in either screenshot, so matching its colour in the shot or in the
    // reference is enough.
    if (!nearColour(d.shot, cursor.at(cx, cy)) && !nearColour(d.reference, cursor.at(cx, cy))) return false;
  }
  return true;
}

bool onlyTheCursor(const std::vector<difference>& differences) {
  // The cursor image is read on each call; if it cannot be read, no difference is excused.
  const rgbImage cursor = loadRgb(fs::path(WEMBO_PLUGIN_DIR) / "pics" / "blinker.png");
  if (!cursor.read) return false;
  for (const inputPlace& place : inputPlaces) {
    // Columns 0 to columns inclusive: 80 placements for the chat input; the first placement that
    // explains every difference wins.
    for (int position = 0; position <= place.columns; ++position) {
      if (cursorExplains(cursor, place.x + cellWidth * position + cursorOffsetX, place.y, differences)) return true;
    }
  }
  return false;
}

}  // namespace

long differingPixels(const fs::path& a, const fs::path& b) {
  const rgbImage first = loadRgb(a), second = loadRgb(b);
  if (!first.read || !second.read || first.w != second.w || first.h != second.h) return -1;
  long count = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) count += first.pixels[i] != second.pixels[i] ? 1 : 0;
  return count;
}

std::string screenDifference(const fs::path& shot, const fs::path& reference, const std::vector<screenRegion>& ignored) {
  const rgbImage taken = loadRgb(shot), stored = loadRgb(reference);
  if (!taken.read || !stored.read || taken.w != stored.w || taken.h != stored.h) {
    return "cannot compare " + shot.string() + " with " + reference.string();
  }
  std::vector<difference> differences;
  int left = taken.w, top = taken.h, right = -1, bottom = -1;
  for (int y = 0; y < taken.h; ++y) {
    for (int x = 0; x < taken.w; ++x) {
      if (taken.at(x, y) == stored.at(x, y)) continue;
      if (std::any_of(ignored.begin(), ignored.end(), [x, y](const screenRegion& r) {
            // Regions are half-open: a region at x 10 with w 5 covers columns 10 to 14.
            return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          })) {
        continue;
      }
      differences.push_back({x, y, taken.at(x, y), stored.at(x, y)});
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // The cursor check runs only when something differs; an empty text means the screens match.
  if (differences.empty() || onlyTheCursor(differences)) return {};
  return std::to_string(differences.size()) + " pixels of " + shot.string() + " differ from " + reference.string() +
         " within x " + std::to_string(left) + "-" + std::to_string(right) + ", y " + std::to_string(top) + "-" +
         std::to_string(bottom) + " (more than the blinking cursor of a text input)";
}

std::string compareWithReference(const fs::path& shot, const std::string& name,
                                 const std::vector<screenRegion>& ignored) {
  const fs::path reference = fs::path(WEMBO_SOURCE_DIR) / "tests" / "e2e" / "references" / name;
  const char* update = std::getenv("WEMBO_UPDATE_REFERENCES");
  // Only the exact value 1 stores; any other value compares as usual.
  if (update != nullptr && std::string(update) == "1") {
    std::error_code error;
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing, error);
    // On success the empty text reports a match, so a storing run passes every comparison.
    return error ? "cannot store " + reference.string() + ": " + error.message() : std::string();
  }
  return screenDifference(shot, reference, ignored);
}

long redPixels(const std::filesystem::path& shot, int x0, int y0, int x1, int y1) {
  SDL_Surface* image = IMG_Load(shot.c_str());
  if (image == nullptr) return -1;
  // These masks put red in the top byte, unlike loadRgb, so red is the word shifted right by 24.
  SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 32, 0xFF000000, 0x00FF0000,
                                           0x0000FF00, 0x000000FF);
  SDL_BlitSurface(image, nullptr, rgba, nullptr);
  long red = 0;
  for (int y = y0; y < y1 && y < rgba->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
    for (int x = x0; x < x1 && x < rgba->w; ++x) {
      const uint32_t r = row[x] >> 24, g = (row[x] >> 16) & 0xFF, b = (row[x] >> 8) & 0xFF;
      red += r > 160 && g < 90 && b < 90 ? 1 : 0;
    }
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(image);
  return red;
}

// The grid keyboard's engine: its character table, controller reading, images and drawing.
#include "keyboards/gridEngine.h"

#include <SDL_image.h>

#include "keyboards/controllerMapping.h"
#include "platform/trace.h"


// Rows are the stick up, centre and down; within a row the stick left, centre and right.
// "\b" is backspace; "\0" is no character (split literals keep "\0" apart from following digits).
const char gridCharTable[gridModes][3][3][gridCellChars] = {
    {
        // Mode 0, lower-case letters.
        {",abc", ".def", "!ghi"},
        {"-jkl", "\bm n", "?opq"},
        {"(rst", ":uvw", ")xyz"},
    },
    {
        // Mode 1, capitals: R held.
        {"^ABC", "@DEF", "*GHI"},
        {"_JKL", "\bM N", "\"OPQ"},
        {"=RST", ";UVW", "/XYZ"},
    },
    {
        // Mode 2, digits: after L. Only circle types a digit, cross types the 0.
        {"\0\0\0" "1", "\0\0\0" "2", "\0\0\0" "3"},
        {"\0\0\0" "4", "\b\0 " "5", "\0\0\0" "6"},
        {"\0\0\0" "7", "\0\0\0" "8", "\0\0" "09"},
    },
    {
        // Mode 3, symbols: after L with R held.
        {",(.)", "\"<'>", "-[_]"},
        {"!{?}", "\b\0 \0", "+\\=/"},
        {":@;#", "~$`%", "*^|&"},
    },
};

namespace gridEngine {
namespace {

constexpr int tileSize = 64;     // a highlight tile in the sheet
constexpr int cellSpacing = 43;  // cells on screen; a tile reaches into its neighbours

// Full keyboard image and highlight sheet of each mode, in loading order.
constexpr const char* imagePaths[gridModes][2] = {
    {"./graphics/keys.png", "./graphics/keys_s.png"},
    {"./graphics/keys_c.png", "./graphics/keys_s_c.png"},
    {"./graphics/nums.png", "./graphics/nums_s.png"},
    {"./graphics/nums_c.png", "./graphics/nums_s_c.png"},
};

struct engineState {
  bool dirty = true;
  int column = 1;
  int row = 1;
  int shift = 0;
  int numbers = 0;
  int previousButtons = 0;
  bool loaded = false;
  int positionX = 0;
  int positionY = 0;
  SDL_Surface* target = nullptr;
  SDL_Surface* images[gridModes][2] = {};
};
engineState state;

int mode() { return state.numbers * 2 + state.shift; }

void freeImages() {
  for (auto& pair : state.images) {
    for (SDL_Surface*& image : pair) {
      if (image != nullptr) SDL_FreeSurface(image);
      image = nullptr;
    }
  }
  state.loaded = false;
}

void blit(SDL_Surface* image, SDL_Rect* source, int x, int y) {
  if (image == nullptr || state.target == nullptr) return;
  SDL_Rect destination{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(image, source, state.target, &destination);
}

// The first rule that matches the buttons pressed after everything but R was released.
int keyOfPress(int buttons) {
  if ((buttons & (gridButton::triangle | gridButton::square | gridButton::cross | gridButton::circle)) != 0) {
    const int button = (buttons & gridButton::triangle) ? 0
                       : (buttons & gridButton::square) ? 1
                       : (buttons & gridButton::cross)  ? 2
                                                        : 3;
    return static_cast<unsigned char>(gridCharTable[mode()][state.row][state.column][button]);
  }
  if (buttons & gridButton::l) {
    state.dirty = true;
    state.numbers = 1 - state.numbers;
    return 0;
  }
  if (buttons & gridButton::down) return 10;
  if (buttons & gridButton::up) return 8;
  if (buttons & gridButton::left) return 1;
  if (buttons & gridButton::right) return 2;
  if (buttons & gridButton::select) return 3;
  if (buttons & gridButton::start) return 4;
  return 0;
}

}  // namespace

void loadImages() {
  if (state.loaded) return;
  for (int image = 0; image < gridModes * 2; ++image) {
    SDL_Surface*& slot = state.images[image / 2][image % 2];
    slot = IMG_Load(imagePaths[image / 2][image % 2]);
    if (slot == nullptr) {
      platform::traceLine("Error! out of memory loading keyboard.");
      freeImages();
      return;
    }
  }
  state.loaded = true;
}

void unloadImages() { freeImages(); }
bool imagesLoaded() { return state.loaded; }
void setTarget(SDL_Surface* surface) { state.target = surface; }

void setPosition(int x, int y) {
  state.positionX = x;
  state.positionY = y;
}

bool isDirty() { return state.dirty; }

int readKey(SDL_Joystick* joystick) {
  const gridPadState pad = readGridPad(joystick);
  if (pad.column != state.column || pad.row != state.row) {
    state.dirty = true;
    state.column = pad.column;
    state.row = pad.row;
  }
  const int shift = (pad.buttons & gridButton::r) ? 1 : 0;
  if (shift != state.shift) state.dirty = true;
  state.shift = shift;
  // One action per press: a button held from the previous read blocks every other (R excepted).
  const int key = state.previousButtons == 0 ? keyOfPress(pad.buttons) : 0;
  state.previousButtons = pad.buttons & ~gridButton::r;
  return key;
}

void draw() {
  platform::traceFormat("Drawing Keyboard at (%i,%i)", state.column, state.row);
  state.dirty = false;
  blit(state.images[mode()][0], nullptr, state.positionX, state.positionY);
  SDL_Rect tile{static_cast<Sint16>(state.column * tileSize), static_cast<Sint16>(state.row * tileSize), tileSize,
                tileSize};
  blit(state.images[mode()][1], &tile, state.positionX + state.column * cellSpacing,
       state.positionY + state.row * cellSpacing);
}

void resetForTests() {
  freeImages();
  state = engineState{};
}

}  // namespace gridEngine

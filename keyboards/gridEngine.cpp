// The grid keyboard's engine: its character table, controller reading, images and drawing.
#include "keyboards/gridEngine.h"

#include "graphics/imageFile.h"
#include "graphics/surfaceBlit.h"
#include "keyboards/controllerMapping.h"
#include "keyboards/onScreenKeyboard.h"
#include "platform/trace.h"

// Rows are the stick up, centre and down; within a row the stick left, centre and right.
// "\b" is backspace; "\0" is no character (split literals keep "\0" apart from following digits).
// The letters' centre cell has the apostrophe where backspace was (d-pad up deletes); the digits
// have the symbols typed most among numbers and addresses beside them.
const char gridCharTable[gridModes][3][3][gridCellChars] = {
    {
        // Mode 0, lower-case letters.
        {",abc", ".def", "!ghi"},
        {"-jkl", "'m n", "?opq"},
        {"(rst", ":uvw", ")xyz"},
    },
    {
        // Mode 1, capitals: R held.
        {"^ABC", "@DEF", "*GHI"},
        {"_JKL", "\bM N", "\"OPQ"},
        {"=RST", ";UVW", "/XYZ"},
    },
    {
        // Mode 2, digits: after L. Circle types a digit (cross the 0), triangle a symbol.
        {".\0\0" "1", ",\0\0" "2", ":\0\0" "3"},
        {"'\0\0" "4", "\b\0 " "5", "@\0\0" "6"},
        {"?\0\0" "7", "!\0\0" "8", "-\0" "09"},
    },
    {
        // Mode 3, symbols: after L with R held.
        {",(.)", "\"<'>", "-[_]"},
        {"!{?}", "\b\0 \0", "+\\=/"},
        {":@;#", "~$`%", "*^|&"},
    },
};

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

}  // namespace

gridEngine::gridEngine() {
  loaded = loadImages();
  freeImages();
}

gridEngine::~gridEngine() { freeImages(); }

bool gridEngine::loadImages() {
  for (int image = 0; image < gridModes * 2; ++image) {
    SDL_Surface*& slot = images[image / 2][image % 2];
    slot = loadImage(imagePaths[image / 2][image % 2]);
    if (slot == nullptr) {
      platform::traceLine("Error! out of memory loading keyboard.");
      freeImages();
      return false;
    }
  }
  return true;
}

void gridEngine::freeImages() {
  for (auto& pair : images) {
    for (SDL_Surface*& image : pair) {
      if (image != nullptr) SDL_FreeSurface(image);
      image = nullptr;
    }
  }
}

void gridEngine::blit(SDL_Surface* image, SDL_Rect* source, int x, int y) {
  if (image == nullptr || target == nullptr) return;
  SDL_Rect destination{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  blitSurface(image, source, target, &destination);
}

// The first rule that matches the buttons pressed after everything but R was released.
int gridEngine::keyOfPress(int buttons) {
  if ((buttons & (gridButton::triangle | gridButton::square | gridButton::cross | gridButton::circle)) != 0) {
    const int button = (buttons & gridButton::triangle) ? 0
                       : (buttons & gridButton::square) ? 1
                       : (buttons & gridButton::cross)  ? 2
                                                        : 3;
    return static_cast<unsigned char>(gridCharTable[mode()][row][column][button]);
  }
  if (buttons & gridButton::l) {
    dirty = true;
    numbers = 1 - numbers;
    return 0;
  }
  // With R held, up turns the character just typed into its next variant (e, é, è, ...), down
  // into the one before.
  if (buttons & gridButton::down) return (buttons & gridButton::r) ? keyPreviousVariant : 10;
  if (buttons & gridButton::up) return (buttons & gridButton::r) ? keyNextVariant : 8;
  // With R held, left and right take the strip's second and third words.
  if (buttons & gridButton::left) return (buttons & gridButton::r) ? keyOfferSecond : keyCursorLeft;
  if (buttons & gridButton::right) return (buttons & gridButton::r) ? keyOfferThird : keyCursorRight;
  if (buttons & gridButton::select) return 3;
  if (buttons & gridButton::start) return 4;
  return 0;
}

void gridEngine::setPosition(int x, int y) {
  positionX = x;
  positionY = y;
}

int gridEngine::readKey(const padFrame& pad) { return readPad(readGridPad(pad)); }

int gridEngine::readPad(const gridPadState& pad) {
  if (pad.column != column || pad.row != row) {
    dirty = true;
    column = pad.column;
    row = pad.row;
  }
  const int newShift = (pad.buttons & gridButton::r) ? 1 : 0;
  if (newShift != shift) dirty = true;
  shift = newShift;
  const bool rPressed = newShift == 1 && (pad.buttonsBefore & gridButton::r) == 0;
  const bool rReleased = newShift == 0 && (pad.buttonsBefore & gridButton::r) != 0;
  // One action per press: a button held the frame before blocks every other (R excepted).
  const int othersBefore = pad.buttonsBefore & ~gridButton::r;
  int key = othersBefore == 0 ? keyOfPress(pad.buttons) : 0;
  const int others = pad.buttons & ~gridButton::r;
  // R tapped alone (pressed and released with no other button meanwhile) takes the first word.
  if (rPressed) rAlone = others == 0 && othersBefore == 0;
  if (others != 0) rAlone = false;
  if (rReleased && rAlone && key == keyNone) key = keyOfferFirst;
  if (newShift == 0) rAlone = false;
  return key;
}

void gridEngine::draw() {
  platform::traceFormat("Drawing Keyboard at (%i,%i)", column, row);
  dirty = false;
  // A failure here (the files went since the start) is traced once; the keyboard goes on without images.
  if (loaded && !imagesDecoded()) loaded = loadImages();
  blit(images[mode()][0], nullptr, positionX, positionY);
  SDL_Rect tile{static_cast<Sint16>(column * tileSize), static_cast<Sint16>(row * tileSize), tileSize, tileSize};
  blit(images[mode()][1], &tile, positionX + column * cellSpacing, positionY + row * cellSpacing);
}

// A window that edits one line of text with the run's on-screen keyboard and a blinking cursor.
// Abstract: what Enter does belongs to the subclass.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/textLayout.h"
#include "text/wideText.h"
#include "ui/completionStrip.h"
#include "ui/textInputKit.h"
#include "ui/window.h"
#include "ui/windowManager.h"

class textLineInput : public window {
 public:
  // Select leaves the input for the topmost window in use; kit holds the keyboard,
  // the cursor image and the blink phase every input shares.
  textLineInput(windowManager& windows, textInputKit& kit) : windows(windows), kit(kit) {}
  ~textLineInput() override;
  textLineInput(const textLineInput&) = delete;
  textLineInput& operator=(const textLineInput&) = delete;

  bool needsRedraw() override;
  // While shown and only the cursor blinks: the cursor's cell (any refresh may toggle the blink);
  // the whole screen when the text or the keyboard changed.
  SDL_Rect changedArea() override;
  // The last needsRedraw was for the cursor blink alone.
  bool onlyBlinks() override { return blinkOnly; }
  void draw() override;
  windowName handleInput(const padFrame& pad) override;
  // Activates the keyboard and takes the focus; never touches the render list.
  void show() override;
  void hide() override;
  // Fills the surface with transparent white and marks the input dirty.
  virtual void clearSurface();
  // Set-up for the subclass constructors: columns cells are shown and, until setCapacity, taken.
  virtual void initInput(int32_t columns, int32_t x, int32_t y, uint32_t colour);
  // Lets the text take up to cells cells (at least the columns shown): the line then scrolls to keep
  // the cursor in view, with a mark at a side where text is out of view, and near the end a sign at
  // its right end says how many cells are left, or that the line is full.
  void setCapacity(int32_t cells);
  // Cells left before the text is full; the sign shows from here on.
  static constexpr int32_t nearEndCells = 40;
  // Called for the Enter codes 10 and 13; returns the window to make current.
  virtual windowName onEnter() = 0;
  // Called for select; returns the window to make current (the topmost in use).
  virtual windowName onSelect() { return windows.topmost(); }
  // Called for start; returns the window to make current (the contacts).
  virtual windowName onStart() { return windowName::contacts; }

  // Replaces the text (cut to the input's length in cells), the cursor after it.
  void setText(const wideText& newText);
  wideText getText() const { return text; }
  int32_t cursorPosition() const { return cursor; }
  // The first character shown (0 unless the line has scrolled).
  int32_t firstShown() const { return scrollStart; }
  // What the line shows: the marks and the text in view, then the sign, if any.
  wideText shownLine() const;
  // The words the strip offers now (none without a word file, or where offersWords says no).
  const std::vector<std::string>& offers() const { return offered; }

 protected:
  // What is drawn for the text; a subclass may show something else (a masked password, say).
  virtual wideText displayedText() const { return text; }
  // Inserts one character at the cursor when the insert rules (and for a space the space rules) allow.
  void insertCharacter(char32_t character);
  // Whether the strip offers words here; a password field says no.
  virtual bool offersWords() const { return true; }
  // What the strip offers for the text before the cursor (the kit's words), and what taking one
  // inserts; a field of another kind (an address) offers something else.
  virtual std::vector<std::string> offersFor(std::u32string_view before, size_t limit) const;
  virtual std::string insertionFor(std::u32string_view before, const std::string& offer) const;
  // Asks the kit's predictor again for the text before the cursor.
  void refreshOffers();

  windowManager& windows;
  textInputKit& kit;
  wideText text;
  textLayout layout{1, 1};
  uint32_t colour = 0x000000FF;
  int32_t maxLength = 0;
  int32_t cursor = 0;

 private:
  // The cursor image's left edge on screen: after the cells of the characters before the cursor.
  int32_t cursorX() const;
  // What the sign says now: the cells left near the end, "full" at it, nothing before.
  wideText signText() const;
  // The cells the text in view may take, for a line that starts at scrollStart.
  int32_t roomInView() const;
  // Moves scrollStart so the cursor is in view and the view is as full as it can be.
  void followCursor();
  // Turns the character before the cursor into the next of its variants (keyNextVariant), or the
  // one before (keyPreviousVariant).
  void replaceWithVariant(bool forward);
  // Inserts the letters of the offered word not typed yet and a space; nothing when they do not fit.
  void takeOffer(size_t which);

  bool blinkOnly = false;
  // Shown and not given a frame since.
  bool arriving = false;
  int32_t columnsShown = 0;
  int32_t scrollStart = 0;
  std::vector<std::string> offered;
  std::unique_ptr<completionStrip> strip;
};

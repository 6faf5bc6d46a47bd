// A controller script: which buttons and stick positions are held for how many frames, screenshot
// requests and the end of the run. Text format (one step per line, '#' starts a comment):
//   <frames> [button ...] [x=<axis>] [y=<axis>]   hold these (and nothing else) for <frames> frames
//   shot <name>.png                               write the screen to <name>.png
//   quit                                          end the run
//   stay                                          hold nothing until the run ends otherwise; last step
// The run also ends when the script runs out of steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controllerInput.h"

namespace platform {

class controllerScript {
 public:
  // Larger files are refused: a script is written by hand or by a test.
  static constexpr size_t maxBytes = 1 << 20;
  static constexpr uint32_t maxFramesPerStep = 1000000;
  static constexpr size_t maxShotName = 100;

  // Reads the whole text; on a malformed line returns false with "line N: reason" and keeps nothing.
  bool parse(const std::string& text, std::string* error);

  struct frame {
    controllerInput input;
    std::vector<std::string> shots;  // screenshots due before this frame's input is read
    bool quit = false;               // the script asked to end, or ran out of steps
  };
  // Moves on by one frame.
  frame advance();

  bool finished() const { return position >= steps.size() && framesLeft == 0; }
  // At a stay step: no frame is counted any more, so the frames need not keep their pace.
  bool staying() const { return stayed; }

 private:
  struct step {
    enum kind { hold, shot, quit, stay } what = hold;
    uint32_t frames = 0;
    controllerInput input;
    std::string name;
  };
  static bool parseLine(const std::string& line, step* result, bool* isStep, std::string* reason);

  std::vector<step> steps;
  size_t position = 0;  // next step to start
  uint32_t framesLeft = 0;
  controllerInput holding;
  bool stayed = false;
};

}  // namespace platform

// What the application needs of the program that runs it: word that it has started and that it
// has finished. The plug-in frame fills it from the host's functions and hands it to appMain, so
// the application knows nothing of the frame's tables.
#pragma once

struct hostServices {
  // Either may be null: the call is then skipped.
  void (*appStarted)(int value) = nullptr;
  void (*appFinished)(int value) = nullptr;
};

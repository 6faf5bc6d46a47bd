// The desktop window's input for the idle wait, through SDL (and X11 when SDL draws there).
#include "platform/desktopEvents.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

bool desktopEventsWaiting() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetVideoSurface() == nullptr) return false;
  SDL_PumpEvents();
  SDL_Event event;
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// The dummy driver has no descriptor.
int desktopEventDescriptor() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetVideoSurface() == nullptr) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  return -1;
}

}  // namespace platform

// The host's X error handler.
#include "host/xErrorHandler.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "platform/controller.h"

namespace {
std::atomic<int> errorCount{0};

int onXError(Display* display, XErrorEvent* error) {
  // The post-increment tests the count before this error, so only the very first error is printed.
  if (errorCount++ == 0) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "wembo-host: X error (%s, request %d): the window is gone; the run ends as after a close\n",
                 text, error->request_code);
  }
  // Every error asks for the quit; by returning instead of exiting, the handler lets Xlib carry
  // on, so the process goes on running.
  platform::requestQuit();
  return 0;
}
}  // namespace

void surviveXErrors() { XSetErrorHandler(onXError); }

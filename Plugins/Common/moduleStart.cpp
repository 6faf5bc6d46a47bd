// module_start, the run-time start-up of the thread "user_main", and module_stop.
#include "Plugins/Common/moduleEntries.h"

namespace {

constexpr int maximumArguments = 19;

// The start-up of "user_main": static constructors have run at load; the argument block (consecutive
// NUL-terminated strings; the kernel's copy always ends in a NUL) becomes argv.
int runtimeStartup(SceSize args, void* argp) {
  char* argv[maximumArguments + 1] = {};
  int argc = 0;
  char* text = static_cast<char*>(argp);
  for (SceSize at = 0; text != nullptr && at < args && argc < maximumArguments;) {
    argv[argc++] = text + at;
    while (at < args && text[at] != '\0') ++at;
    ++at;
  }
  const int result = pluginMain(argc, argv);
  // In place of exit(result): the module's exit handlers run now, its static destructors when the
  // host unloads it; the host's process goes on.
  platform::runModuleExitHandlers();
  return result;
}

}  // namespace

extern "C" int module_start(SceSize args, void* argp) {
  const SceUID id = sceKernelCreateThread("user_main", runtimeStartup, 32, 0x40000, 0, nullptr);
  if (id >= 0) sceKernelStartThread(id, args, argp);
  return 0;
}

extern "C" int module_stop(SceSize /*args*/, void* /*argp*/) {
  stopPluginMain();
  sceKernelDelayThreadCB(1000000);
  return 0;
}

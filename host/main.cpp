// wembo-host: the desktop stand-in for the console's media application that runs the plug-in.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/displayCheck.h"
#include "host/hostFunctions.h"
#include "host/hostOptions.h"
#include "host/moduleLoader.h"
#include "host/xErrorHandler.h"
#include "platform/controller.h"
#include "platform/kernel.h"
#include "platform/processSettings.h"

namespace {

constexpr int exitStuck = 1;
constexpr int exitUsage = 2;
constexpr int exitRefused = 3;
constexpr uint32_t nidModuleStartApp = 0x1F5A35A4;
// How long the module's threads get to end once they were told to.
constexpr uint32_t threadEndMs = 5000;
// The host's wait for the application wakes only when a thread ends, the application says it has
// finished, or the time given to the run is up; this is the longest it sleeps otherwise.
constexpr uint32_t applicationWaitMs = 3600 * 1000;

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "wembo-host: %s\n", message.c_str());
  return status;
}

bool isFolder(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes the working directory the folder above the plug-in folder; returns the plug-in folder's path.
bool enterRunFolder(const hostOptions& options, std::string* pluginFolder, std::string* error) {
  if (options.pluginFolder.empty()) {
    *pluginFolder = "./APP_wembo";
    return true;
  }
  std::string folder = options.pluginFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  if (!isFolder(folder)) {
    *error = "no plug-in folder at " + options.pluginFolder;
    return false;
  }
  if (chdir(parent.c_str()) != 0) {
    *error = "cannot enter " + parent + ": " + std::strerror(errno);
    return false;
  }
  if (name != "APP_wembo") {
    std::fprintf(stderr, "wembo-host: the plug-in folder is not named APP_wembo; the application will not find its files\n");
  }
  *pluginFolder = "./" + name;
  return true;
}

std::string workingFolder() {
  char folder[4096];
  return getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string(".");
}

// Screenshots go to the folder the host was started in, or to the given one taken from there: the
// application works in its plug-in folder, where a relative path would otherwise land.
std::string screenshotFolder(const hostOptions& options, const std::string& startFolder) {
  if (options.screenshotFolder.empty()) return startFolder;
  if (options.screenshotFolder.front() == '/') return options.screenshotFolder;
  return startFolder + "/" + options.screenshotFolder;
}

bool applyControllerOptions(const hostOptions& options, const std::string& startFolder, std::string* error) {
  if (!options.controllerScript.empty() && !platform::useControllerScript(options.controllerScript, error)) {
    *error = "controller script " + options.controllerScript + ": " + *error;
    return false;
  }
  platform::setScreenshotFolder(screenshotFolder(options, startFolder));
  platform::setPrintButtons(options.printButtons);
  return true;
}

// Waits until the application has finished or its thread has ended; asks it to quit when time is up.
void waitForApplication(int threadsBeforeApplication, int quitAfterSeconds) {
  const auto start = std::chrono::steady_clock::now();
  bool quitAsked = false;
  while (!applicationFinished() && platform::runningKernelThreads() > threadsBeforeApplication) {
    if (!quitAsked && quitAfterSeconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(quitAfterSeconds)) {
      std::fprintf(stderr, "wembo-host: %d seconds are up; asking the application to quit\n", quitAfterSeconds);
      platform::requestQuit();
      quitAsked = true;
    }
    uint32_t waitMs = applicationWaitMs;
    if (!quitAsked && quitAfterSeconds > 0) {
      const auto left = std::chrono::seconds(quitAfterSeconds) - (std::chrono::steady_clock::now() - start);
      const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(left).count();
      waitMs = static_cast<uint32_t>(std::clamp<long long>(leftMs, 1, applicationWaitMs));
    }
    // Woken at once when one of the module's threads ends or the application says it has finished,
    // so that an idle run costs the host nothing.
    platform::waitForKernelThreads(threadsBeforeApplication, waitMs, applicationFinished);
  }
  // hostAppFinished comes just before appMain returns: let its thread end before the module stops.
  platform::waitForKernelThreads(threadsBeforeApplication, threadEndMs);
}

}  // namespace

int main(int argc, char** argv) {
  // The process is the host's: its output buffering, crash handling and heap limits are set here.
  platform::setUpDesktopProcess();
  hostOptions options;
  std::string error;
  if (!parseHostOptions(argc, argv, &options, &error)) return fail(exitUsage, error + " (see --help)");
  if (options.help) {
    std::fputs(hostUsage().c_str(), stdout);
    return 0;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::fprintf(stderr, "wembo-host: no display; running headless\n");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  if (const std::string display = unopenableDisplay(); !display.empty()) return fail(exitUsage, display);
  const std::string startFolder = workingFolder();
  std::string pluginFolder;
  if (!enterRunFolder(options, &pluginFolder, &error)) return fail(exitUsage, error);
  if (!isFolder(pluginFolder)) return fail(exitUsage, "no plug-in folder at " + pluginFolder);
  const std::string modulePath = pluginFolder + "/APP_wembo.so";
  if (!isFile(modulePath)) return fail(exitUsage, "no plug-in module at " + modulePath);
  if (!applyControllerOptions(options, startFolder, &error)) return fail(exitUsage, error);
  setHostVersion(options.version);
  platform::installQuitSignals();
  surviveXErrors();
  const platform::processSettings settingsBefore = platform::processSettings::now();

  moduleLoader module;
  if (!module.load(modulePath, &error)) return fail(exitRefused, error);
  auto moduleStart = reinterpret_cast<platform::moduleEntry>(module.systemEntry(platform::nidModuleStart));
  auto moduleStop = reinterpret_cast<platform::moduleEntry>(module.systemEntry(platform::nidModuleStop));
  auto startApp = reinterpret_cast<int (*)()>(module.libraryEntry("Sondrake_APP", nidModuleStartApp));
  if (moduleStart == nullptr || moduleStop == nullptr || startApp == nullptr) {
    module.unload();
    return fail(exitRefused, "the module lacks module_start, module_stop or ModuleStartApp in its exports");
  }
  if (!module.bindImports(&error)) {
    module.unload();
    return fail(exitRefused, "refusing the module: " + error);
  }

  std::string arguments = modulePath;
  moduleStart(static_cast<unsigned int>(arguments.size() + 1), arguments.data());
  const int threadsBeforeApplication = platform::runningKernelThreads();
  startApp();
  waitForApplication(threadsBeforeApplication, options.quitAfterSeconds);
  moduleStop(0, nullptr);
  if (!platform::waitForKernelThreads(0, threadEndMs)) {
    return fail(exitStuck, "the module's threads did not end; leaving it loaded");
  }
  module.unload();
  // A module leaves its host's process as it found it; saying so here catches one that does not.
  for (const std::string& change : platform::settingsChanged(settingsBefore, platform::processSettings::now())) {
    std::fprintf(stderr, "wembo-host: the module changed %s\n", change.c_str());
  }
  return 0;
}

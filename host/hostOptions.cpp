// Parsing the host's options and the --help text.
#include "host/hostOptions.h"

#include <cstdlib>
#include <string_view>

#include "platform/controller.h"

namespace {

// strtol skips leading white space and takes a sign, so " 5" and "+5" are accepted, while "90s"
// leaves end on 's' and fails. An out-of-range value clamps to LONG_MAX, which the upper bound
// also rejects.
bool parseSeconds(const std::string& text, int* seconds) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 86400) return false;
  *seconds = static_cast<int>(value);
  return true;
}

}  // namespace

bool parseHostOptions(int argc, char** argv, hostOptions* options, std::string* error) {
  // Starts at 1 to skip the program's own name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // The two flags take no value, and parsing goes on, so a bad option after --help still makes
    // the call fail.
    if (option == "--help" || option == "-h") {
      options->help = true;
      continue;
    }
    if (option == "--print-buttons") {
      options->printButtons = true;
      continue;
    }
    // text points at the string field that takes the next argument; --quit-after is handled apart
    // because its value must be parsed as a number.
    std::string* text = nullptr;
    if (option == "--host-version") text = &options->version;
    if (option == "--plugin-folder") text = &options->pluginFolder;
    if (option == "--controller-script") text = &options->controllerScript;
    if (option == "--screenshot-folder") text = &options->screenshotFolder;
    const bool isQuitAfter = option == "--quit-after";
    if (text == nullptr && !isQuitAfter) {
      *error = "unknown option '" + std::string(option) + "'";
      return false;
    }
    // An option that needs a value but is the last argument fails here, for example a lone
    // "--quit-after".
    if (i + 1 >= argc) {
      *error = "option " + std::string(option) + " needs a value";
      return false;
    }
    // The pre-increment consumes the value, so the loop does not read it as an option; a value
    // beginning with "--" is still taken as the value, so "--plugin-folder --help" sets the folder
    // to "--help".
    const std::string value = argv[++i];
    if (isQuitAfter) {
      if (!parseSeconds(value, &options->quitAfterSeconds)) {
        *error = "--quit-after needs whole seconds from 1 to 86400, not '" + value + "'";
        return false;
      }
    } else {
      *text = value;
    }
  }
  return true;
}

std::string hostUsage() {
  // The literals join at compile time; the keyboard map is added at run time through std::string's
  // operator+.
  return "Usage: wembo-host [options]\n"
         "Loads the plug-in module APP_wembo.so from the plug-in folder, gives it the host functions and runs\n"
         "it as the console's media application does: module_start, ModuleStartApp, wait until the\n"
         "application has finished, module_stop, unload.\n"
         "\n"
         "Options:\n"
         "  --plugin-folder DIR       the plug-in folder (default: ./APP_wembo); the host works in the folder\n"
         "                            above it, since the application finds its files at ./APP_wembo\n"
         "  --host-version TEXT       the host version the plug-in is told (default: 0.38.11)\n"
         "  --controller-script FILE  drive the controller from a script of frames (see README, Controls)\n"
         "  --screenshot-folder DIR   where screenshots are written (default: the folder the host is started in;\n"
         "                            a relative DIR is taken from there)\n"
         "  --print-buttons           print the held buttons and stick on every frame something is held\n"
         "  --quit-after SECONDS      end the run like the menu's quit after this many seconds\n"
         "  --help                    this text\n"
         "\n"
         "Without a display the host runs headless (SDL_VIDEODRIVER=dummy). Closing or destroying the window,\n"
         "SIGINT and SIGTERM end the run like the menu's quit; a second signal ends it at once.\n"
         "\n"
         "Exit status: 0 after a clean stop; 1 when the module's threads did not end; 2 for a bad option or\n"
         "a missing plug-in folder or module; 3 when the module cannot be loaded or bound.\n"
         "\n"
         "Desktop keyboard:\n" +
         platform::keyboardMapHelp();
}

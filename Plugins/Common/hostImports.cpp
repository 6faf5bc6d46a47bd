// The import table "SondrakeExports": ten NIDs in the host's order, and calls through their slots.
#include "Plugins/Common/hostImports.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int importCount = 10;
constexpr uint32_t importNids[importCount] = {0xFF795AA0, 0xB78472DD, 0x8DC5A867, 0x9F4A66A5, 0x4E2B3F51,
                                              0x2997E13B, 0x109AC054, 0xA4C4835C, 0x4961218F, 0xE7C27D1B};
void* importSlots[importCount] = {};

void* slotOf(uint32_t nid) {
  for (int i = 0; i < importCount; ++i) {
    if (importNids[i] == nid) return importSlots[i];
  }
  return nullptr;
}

}  // namespace

const platform::moduleImportLibrary sondrakeExportsImport = {"SondrakeExports", 0x0009, 0, importCount, importNids,
                                                             importSlots};

void hostLog(const char* file, int line, int level, const char* format, ...) {
  auto log = reinterpret_cast<hostLogFunction>(slotOf(nidHostLog));
  if (log == nullptr) return;
  // A variadic call cannot be forwarded, so the text is formatted here and handed on whole.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log(file, line, level, "%s", text);
}

const char* hostVersion() {
  auto version = reinterpret_cast<hostVersionFunction>(slotOf(nidHostVersion));
  const char* text = version == nullptr ? nullptr : version();
  return text == nullptr ? "" : text;
}

void hostAppStarted(int value) {
  if (auto started = reinterpret_cast<hostAppFunction>(slotOf(nidHostAppStarted))) started(value);
}

void hostAppFinished(int value) {
  if (auto finished = reinterpret_cast<hostAppFunction>(slotOf(nidHostAppFinished))) finished(value);
}

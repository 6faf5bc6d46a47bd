// The host functions: hostLog to standard error, hostVersion, and the application's start and end.
#include "host/hostFunctions.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/kernel.h"

namespace {

std::string versionText = "0.38.11";
std::atomic<bool> finished{false};

// The message is cut to 2047 characters by vsnprintf; a null file is printed as "?", and the level
// is printed as its number.
void hostLog(const char* file, int line, int level, const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "%s:%d [%d] %s\n", file == nullptr ? "?" : file, line, level, text);
}

// The pointer stays valid only until setHostVersion next replaces versionText.
const char* hostVersion() { return versionText.c_str(); }

void hostAppStarted(int value) { std::fprintf(stderr, "wembo-host: application started (%d)\n", value); }

void hostAppFinished(int value) {
  std::fprintf(stderr, "wembo-host: application finished (%d)\n", value);
  // The flag is set before the waiters are woken, so a wait that wakes and checks
  // applicationFinished already sees it true.
  finished = true;
  platform::wakeKernelThreadWaiters();
}

// The library's other functions: the plug-in imports them but does not call them.
template <uint32_t nid>
int notProvided() {
  // Each NID gets its own instance of the template, so the message can name the NID the plug-in
  // called.
  std::fprintf(stderr, "wembo-host: host function 0x%08X is not provided here; returning 0\n", nid);
  return 0;
}

struct hostFunction {
  uint32_t nid;
  void* function;
};

// Searched from the top by hostFunctionFor; an NID missing here makes bindImports refuse the
// module.
const hostFunction sondrakeExports[] = {
    {0xFF795AA0, reinterpret_cast<void*>(hostAppFinished)},
    {0xB78472DD, reinterpret_cast<void*>(hostLog)},
    {0x8DC5A867, reinterpret_cast<void*>(notProvided<0x8DC5A867>)},
    {0x9F4A66A5, reinterpret_cast<void*>(notProvided<0x9F4A66A5>)},
    {0x4E2B3F51, reinterpret_cast<void*>(notProvided<0x4E2B3F51>)},
    {0x2997E13B, reinterpret_cast<void*>(hostAppStarted)},
    {0x109AC054, reinterpret_cast<void*>(notProvided<0x109AC054>)},
    {0xA4C4835C, reinterpret_cast<void*>(hostVersion)},
    {0x4961218F, reinterpret_cast<void*>(notProvided<0x4961218F>)},
    {0xE7C27D1B, reinterpret_cast<void*>(notProvided<0xE7C27D1B>)},
};

}  // namespace

void setHostVersion(const std::string& version) { versionText = version; }

void* hostFunctionFor(const char* library, uint32_t nid) {
  // Only the library named exactly "SondrakeExports" is served; a null or other name gets null for
  // every NID.
  if (library == nullptr || std::strcmp(library, "SondrakeExports") != 0) return nullptr;
  for (const hostFunction& f : sondrakeExports) {
    // The first entry with a matching NID wins.
    if (f.nid == nid) return f.function;
  }
  return nullptr;
}

bool applicationFinished() { return finished; }

// The module loader: dlopen, the record "module_info", imports and exports by NID.
#include "host/moduleLoader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "host/hostFunctions.h"

namespace {

// For example, 42 gives "0x0000002A": ten characters and the terminator fit in 16 bytes.
std::string hexNid(uint32_t nid) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", nid);
  return text;
}

}  // namespace

bool moduleLoader::load(const std::string& path, std::string* error) {
  // RTLD_NOW resolves the module's symbols now, so a missing one fails here rather than at its
  // first call; RTLD_LOCAL keeps them out of later lookups by other objects.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = "cannot load the module " + path + ": " + (reason == nullptr ? "unknown reason" : reason);
    return false;
  }
  // module_info is a data symbol, so its address is the record itself.
  info = static_cast<const platform::moduleInfo*>(dlsym(handle, "module_info"));
  if (info == nullptr) {
    *error = path + " is not a plug-in module: it has no module_info record";
    // Closes the handle again, so a failed load leaves nothing open.
    unload();
    return false;
  }
  return true;
}

bool moduleLoader::bindImports(std::string* error) {
  // Requires a successful load: info is read without a null check.
  for (const platform::moduleImportLibrary* library = info->importTop; library != info->importEnd; ++library) {
    const char* name = library->name == nullptr ? "(unnamed)" : library->name;
    // A library with zero functions may have null arrays; a negative count or a missing array for
    // a nonzero count is refused.
    if (library->functionCount < 0 || (library->functionCount > 0 && (library->nids == nullptr || library->slots == nullptr))) {
      *error = std::string("the module's import library '") + name + "' is malformed";
      return false;
    }
    for (int i = 0; i < library->functionCount; ++i) {
      void* function = hostFunctionFor(library->name, library->nids[i]);
      if (function == nullptr) {
        *error = "cannot bind the module's import " + hexNid(library->nids[i]) + " of library '" + name +
                 "': this host has no such function";
        // Slots already filled, in this library and in earlier ones, stay filled after a refusal.
        return false;
      }
      library->slots[i] = function;
    }
  }
  return true;
}

void* moduleLoader::findEntry(const char* library, uint32_t nid) const {
  for (const platform::moduleExportLibrary* exports = info->exportTop; exports != info->exportEnd; ++exports) {
    // A null library selects by attribute (the system library); otherwise the name must match
    // exactly, and unnamed libraries are passed over.
    const bool wanted = library == nullptr ? exports->attribute == platform::systemLibraryAttribute
                                           : exports->name != nullptr && std::strcmp(exports->name, library) == 0;
    if (!wanted || exports->nids == nullptr || exports->entries == nullptr) continue;
    // The entries hold functions and then variables, and both are searched; the first matching NID
    // is returned.
    const int count = exports->functionCount + exports->variableCount;
    for (int i = 0; i < count; ++i) {
      if (exports->nids[i] == nid) return exports->entries[i];
    }
  }
  return nullptr;
}

void* moduleLoader::systemEntry(uint32_t nid) const { return findEntry(nullptr, nid); }

void* moduleLoader::libraryEntry(const char* library, uint32_t nid) const { return findEntry(library, nid); }

void moduleLoader::unload() {
  if (handle != nullptr) dlclose(handle);
  // Both are cleared, so a second unload does nothing.
  handle = nullptr;
  info = nullptr;
}

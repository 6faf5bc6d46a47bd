// Loads a plug-in module, binds its imports by NID and finds its entries by NID.
#pragma once

#include <cstdint>
#include <string>

#include "platform/moduleFormat.h"

class moduleLoader {
 public:
  moduleLoader() = default;
  // Leaves the module loaded: only the caller knows whether its threads have ended.
  ~moduleLoader() = default;
  moduleLoader(const moduleLoader&) = delete;
  moduleLoader& operator=(const moduleLoader&) = delete;

  // Opens the module and finds its record; false with the reason in error.
  bool load(const std::string& path, std::string* error);
  // Fills every import slot with the host's function for its NID; refuses (false) when one has none.
  bool bindImports(std::string* error);
  // The entry with this NID in the export library with this attribute (the system library) or name.
  void* systemEntry(uint32_t nid) const;
  void* libraryEntry(const char* library, uint32_t nid) const;
  const platform::moduleInfo* record() const { return info; }
  // Closes the module; only when none of its code can still run.
  void unload();

 private:
  void* findEntry(const char* library, uint32_t nid) const;

  void* handle = nullptr;
  const platform::moduleInfo* info = nullptr;
};

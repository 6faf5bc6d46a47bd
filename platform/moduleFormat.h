// The module format on the desktop: what the console's loader finds in a module, as plain records.
// A module is a shared object that exports one symbol, "module_info", the module record; the record
// points to the export libraries (entries by NID) and the import libraries (slots the host fills by NID).
#pragma once

#include <cstdint>

namespace platform {

// Attribute of the system export library (module_start, module_stop, module_info).
constexpr uint16_t systemLibraryAttribute = 0x8000;

constexpr uint32_t nidModuleStart = 0xD632ACDB;
constexpr uint32_t nidModuleStop = 0xCEE8593C;
constexpr uint32_t nidModuleInfo = 0xF01D73A7;

struct moduleExportLibrary {
  const char* name;  // null for the system library
  uint16_t version;
  uint16_t attribute;
  int functionCount;
  int variableCount;
  const uint32_t* nids;   // functions first, then variables
  void* const* entries;   // in the order of nids
};

struct moduleImportLibrary {
  const char* name;
  uint16_t attribute;
  uint16_t version;
  int functionCount;
  const uint32_t* nids;
  void** slots;  // the host writes its function for nids[i] into slots[i]
};

struct moduleInfo {
  uint16_t attribute;
  uint8_t version[2];  // major, minor
  char name[28];
  const moduleExportLibrary* exportTop;
  const moduleExportLibrary* exportEnd;
  const moduleImportLibrary* importTop;
  const moduleImportLibrary* importEnd;
};

// Signatures of the system entries.
using moduleEntry = int (*)(unsigned int args, void* argp);

}  // namespace platform

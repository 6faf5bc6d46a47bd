// The module record and the export tables: the system entries and the library "Sondrake_APP".
#include "Plugins/Common/hostImports.h"
#include "Plugins/Common/moduleEntries.h"
#include "platform/moduleFormat.h"

extern "C" {
extern const platform::moduleInfo module_info;
}

namespace {

const uint32_t systemNids[] = {platform::nidModuleStart, platform::nidModuleStop, platform::nidModuleInfo};
void* const systemEntries[] = {reinterpret_cast<void*>(module_start), reinterpret_cast<void*>(module_stop),
                               const_cast<platform::moduleInfo*>(&module_info)};

const uint32_t applicationNids[] = {0x1F5A35A4, 0x6B85F9AB};
void* const applicationEntries[] = {reinterpret_cast<void*>(ModuleStartApp),
                                    reinterpret_cast<void*>(secondApplicationEntry)};

const platform::moduleExportLibrary exportLibraries[] = {
    {nullptr, 0, platform::systemLibraryAttribute, 2, 1, systemNids, systemEntries},
    {"Sondrake_APP", 0, 0x0001, 2, 0, applicationNids, applicationEntries},
};

}  // namespace

// The one symbol the host looks up by name; everything else it finds by NID from here.
extern "C" __attribute__((visibility("default"))) const platform::moduleInfo module_info = {
    0x0000, {1, 1}, "\"APP_wembo\"", exportLibraries, exportLibraries + 2, &sondrakeExportsImport,
    &sondrakeExportsImport + 1};

// The host's functions, imported by NID from the library "SondrakeExports" (the host binds them at load).
#pragma once

#include <cstdint>

#include "platform/moduleFormat.h"

constexpr uint32_t nidHostLog = 0xB78472DD;
constexpr uint32_t nidHostVersion = 0xA4C4835C;
constexpr uint32_t nidHostAppStarted = 0x2997E13B;
constexpr uint32_t nidHostAppFinished = 0xFF795AA0;

// Log levels the module uses.
constexpr int hostLogInformation = 50;
constexpr int hostLogWarning = 100;

typedef void (*hostLogFunction)(const char* file, int line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
using hostVersionFunction = const char* (*)();
using hostAppFunction = void (*)(int);

// The import library record; its slots are filled by the host (or by a test standing in for it).
extern const platform::moduleImportLibrary sondrakeExportsImport;

// Calls of the bound host functions. An unbound slot makes the call do nothing (hostVersion: "").
void hostLog(const char* file, int line, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
const char* hostVersion();
void hostAppStarted(int value);
void hostAppFinished(int value);

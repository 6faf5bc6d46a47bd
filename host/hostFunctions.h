// The functions the host lends the plug-in (library "SondrakeExports"), found by NID.
#pragma once

#include <cstdint>
#include <string>

// The text hostVersion answers.
void setHostVersion(const std::string& version);

// The host's function for an imported NID of the library, or null when the host has none.
void* hostFunctionFor(const char* library, uint32_t nid);

// Whether the application has called hostAppFinished.
bool applicationFinished();

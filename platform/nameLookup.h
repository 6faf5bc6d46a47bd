// Finding a host's IPv4 address without blocking the caller: a numeric address is taken at once,
// a name is looked up in the background and checked each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class lookupProgress {
  pending,  // the answer has not come yet
  found,    // address() holds the first IPv4 address
  failed,   // no such name, no answer, or a name that must never be looked up
};

class nameLookup {
 public:
  // Starts at once; names under the reserved "invalid" domain fail without asking anyone
  // (they never resolve), as does an empty name or one holding a NUL.
  explicit nameLookup(const std::string& host);
  // A lookup still running is left to finish on its own; its answer is dropped.
  ~nameLookup();
  nameLookup(const nameLookup&) = delete;
  nameLookup& operator=(const nameLookup&) = delete;

  lookupProgress progress() const;
  // Host byte order; 0 unless found.
  uint32_t address() const;

  struct answer;

 private:
  std::shared_ptr<answer> shared;
};

}  // namespace platform

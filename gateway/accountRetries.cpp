// The per-account waits before this client switches an account on again.
#include "gateway/accountRetries.h"

#include <utility>

#include "platform/clock.h"

accountRetries::accountRetries(reconnectSchedule::randomSource source) : random(std::move(source)) {}

void accountRetries::signedOff(const std::string& tag) {
  // A tag seen for the first time gets a fresh entry with signOffs 0, so its first wait is the
  // schedule's first; each later sign-off without a forget in between uses the count so far and
  // then raises it.
  entry& account = entries[tag];
  account.waiting = true;
  account.startMs = platform::nowMs();
  account.waitMs = reconnectWaitMs(account.signOffs, random());
  ++account.signOffs;
}

void accountRetries::gatewayRetries(const std::string& tag) {
  const auto found = entries.find(tag);
  if (found != entries.end()) found->second.waiting = false;
}

void accountRetries::forget(const std::string& tag) { entries.erase(tag); }

std::vector<std::string> accountRetries::takeDue() {
  std::vector<std::string> due;
  const uint32_t now = platform::nowMs();
  for (auto& [tag, account] : entries) {
    // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps: startMs
    // 4294967040 and now 256 give 512.
    if (!account.waiting || now - account.startMs < account.waitMs) continue;
    // The entry stays, so signOffs keeps counting, and only a new signedOff makes the tag due
    // again.
    account.waiting = false;
    due.push_back(tag);
  }
  return due;
}

std::optional<uint32_t> accountRetries::remainingMs(const std::string& tag) const {
  const auto found = entries.find(tag);
  if (found == entries.end() || !found->second.waiting) return std::nullopt;
  const uint32_t waited = platform::nowMs() - found->second.startMs;
  return waited >= found->second.waitMs ? 0 : found->second.waitMs - waited;
}

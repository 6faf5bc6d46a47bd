// How much history the gateway object keeps: the lines of one conversation, the memory of one
// conversation, and the memory of all its conversations and the status text together, so that
// nothing the gateway sends (long words, many contacts, floods) can grow memory without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/textLayout.h"

namespace historyBudget {

// A layout keeps 2 x its line limit: 256 lines, about twelve screens of the conversation area.
constexpr uint32_t lineLimit = 128;
// 256 full lines of a chat take about 80 KiB (measured: some 300 bytes a line); this only
// binds for over-long words, which the IRC client passes in lines of up to 8 KiB.
constexpr size_t conversationBytes = 128 * 1024;
// All layouts together: a few MiB of the handheld's memory, some fifty full conversations.
constexpr size_t totalBytes = 4 * 1024 * 1024;

// Drops the oldest lines of layout until it holds at most limit bytes (the line being filled
// always stays).
void trimLayout(textLayout& layout, size_t limit = conversationBytes);

// How far under the limit a trim of all layouts goes: a sixty-fourth of it (64 KiB of the total,
// some 200 lines of a chat). A flood is trimmed in batches rather than at every line, and no
// batch takes long: freeing a line costs about a microsecond, and an eighth of the total (1,700
// lines) took up to 6 ms of one frame.
constexpr size_t trimBatch(size_t limit) { return limit / 64; }

// The least a history that gave memory back keeps: some 800 lines of chat, a few screens of each
// of the conversations read last.
constexpr size_t lowestBytes = 256 * 1024;

// When the layouts together hold more than limit bytes, drops the oldest lines of them all,
// wherever they are, until they hold at most limit - trimBatch(limit), so that the newest
// messages stay. Returns the bytes they hold after.
size_t trimTogether(const std::vector<textLayout*>& layouts, size_t limit = totalBytes);

}  // namespace historyBudget

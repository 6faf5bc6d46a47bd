// Reading the emoji pictures file: its keys at the first emoji shown, a picture when one is drawn.
#include "graphics/emojiPictures.h"

#include <algorithm>

#include "platform/trace.h"

namespace {

// The header is the magic "WEMJ" followed by three little-endian 32-bit words at bytes 4, 8 and
// 12: the version, the picture count and the side.
constexpr size_t headerBytes = 16;
// More pictures than Unicode has emoji, or bigger ones than a line holds, mean a damaged file.
constexpr uint32_t mostPictures = 20000;
constexpr uint32_t biggestSide = 32;

uint32_t littleEndian32(const unsigned char* bytes) {
  // The bytes are assembled explicitly, so the result does not depend on the host's byte order.
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

uint64_t emojiPictures::sequenceKey(std::u32string_view sequence) {
  // Each whole code point is XORed in, not its bytes. Skipping U+FE0F gives a sequence the same
  // key with or without its variation selectors.
  uint64_t key = 0xCBF29CE484222325ull;
  for (char32_t c : sequence) {
    if (c == 0xFE0F) continue;
    key ^= c;
    key *= 0x100000001B3ull;
  }
  return key;
}

void emojiPictures::reset(const std::string& newPath) {
  path = newPath;
  tried = false;
  file.reset();
  // Assigning a new vector frees the old capacity, which clear() would keep, so heldBytes() drops
  // to 0.
  keys = std::vector<uint64_t>();
  pictureSide = 0;
  picturesStart = 0;
}

bool emojiPictures::open() {
  // tried makes open run once per reset: a bad file is reported once and never reread.
  if (tried) return file != nullptr;
  tried = true;
  auto opened = std::make_unique<platform::readOnlyFile>(path);
  unsigned char header[headerBytes];
  if (!opened->isOpen() || opened->readAt(0, header, headerBytes) != headerBytes ||
      !std::equal(header, header + 4, "WEMJ") || littleEndian32(header + 4) != 1) {
    platform::traceFormat("Unable to load the emoji pictures %s", path.c_str());
    return false;
  }
  const uint32_t count = littleEndian32(header + 8);
  const uint32_t side = littleEndian32(header + 12);
  const size_t keyBytes = size_t{count} * 8;
  if (count > mostPictures || side == 0 || side > biggestSide ||
      opened->size() != headerBytes + keyBytes + size_t{count} * side * side * 4) {
    platform::traceFormat("Unable to load the emoji pictures %s", path.c_str());
    return false;
  }
  std::vector<unsigned char> raw(keyBytes);
  if (opened->readAt(headerBytes, raw.data(), keyBytes) != keyBytes) {
    platform::traceFormat("Unable to load the emoji pictures %s", path.c_str());
    return false;
  }
  keys.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Each key is stored as its low 32-bit word followed by its high word.
    keys[i] = uint64_t{littleEndian32(&raw[8 * i])} | uint64_t{littleEndian32(&raw[8 * i + 4])} << 32;
  }
  // find relies on lower_bound, which needs the keys in ascending order.
  if (!std::is_sorted(keys.begin(), keys.end())) {
    keys = std::vector<uint64_t>();
    platform::traceFormat("Unable to load the emoji pictures %s", path.c_str());
    return false;
  }
  pictureSide = static_cast<int>(side);
  picturesStart = headerBytes + keyBytes;
  // file is set only after every check passes, so a non-null file means the keys and offsets are
  // usable.
  file = std::move(opened);
  return true;
}

int emojiPictures::find(std::u32string_view sequence) {
  if (!open()) return -1;
  const uint64_t key = sequenceKey(sequence);
  const auto found = std::lower_bound(keys.begin(), keys.end(), key);
  // lower_bound returns the first key not less than the one sought, so an exact match still has to
  // be checked.
  if (found == keys.end() || *found != key) return -1;
  return static_cast<int>(found - keys.begin());
}

bool emojiPictures::read(int number, uint32_t* pixels) {
  if (!open() || number < 0 || static_cast<size_t>(number) >= keys.size()) return false;
  const size_t count = static_cast<size_t>(pictureSide) * pictureSide;
  std::vector<unsigned char> raw(count * 4);
  // Picture n starts at picturesStart + n × side × side × 4.
  if (file->readAt(picturesStart + static_cast<size_t>(number) * raw.size(), raw.data(), raw.size()) != raw.size()) {
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = &raw[4 * i];
    // The file stores R, G, B, A bytes; packing them by shifts gives 0xRRGGBBAA on any host.
    pixels[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
  return true;
}

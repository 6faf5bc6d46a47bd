// The emoji pictures file (fonts/emoji.tiles, written by assets/makeEmoji.py): a small colour
// picture for every emoji and emoji sequence, found by its code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/readOnlyFile.h"

class emojiPictures {
 public:
  emojiPictures() = default;
  emojiPictures(const emojiPictures&) = delete;
  emojiPictures& operator=(const emojiPictures&) = delete;

  // Forgets the file; it is looked for at path from now on, and opened the first time an emoji
  // is shown. A file that is missing or not of the expected shape is reported once in the trace,
  // and then no emoji has a picture.
  void reset(const std::string& path);
  // The number of the picture of an emoji sequence (its variation selectors U+FE0F do not count),
  // or -1 when the file has none.
  int find(std::u32string_view sequence);
  // Reads picture number's side x side pixels, 0xRRGGBBAA each, into pixels; false when it
  // cannot be read.
  bool read(int number, uint32_t* pixels);
  // The pictures' width and height in pixels (0 before the file was opened).
  int side() const { return pictureSide; }
  // The memory the open file takes: the keys of every picture.
  size_t heldBytes() const { return keys.capacity() * sizeof(uint64_t); }

  // The key a sequence is found by: FNV-1a over its code points without U+FE0F.
  static uint64_t sequenceKey(std::u32string_view sequence);

 private:
  bool open();

  std::string path;
  bool tried = false;
  std::unique_ptr<platform::readOnlyFile> file;
  std::vector<uint64_t> keys;
  int pictureSide = 0;
  size_t picturesStart = 0;
};

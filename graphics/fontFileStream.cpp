// The font file as FreeType reads it: read at offsets through platform/, with the last block kept.
#include "graphics/fontFileStream.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/readOnlyFile.h"

namespace {

// FreeType reads metrics and glyph headers a few bytes at a time: the last 4 KiB read are kept,
// so such a run costs one read of the file rather than one each.
struct fontFile {
  explicit fontFile(const std::string& path) : file(path) {}
  FT_StreamRec stream{};
  platform::readOnlyFile file;
  unsigned long blockStart = 0;
  unsigned long blockLength = 0;
  unsigned char block[4096];
};

// FreeType's read call: count 0 is a seek, answered 0 when the offset lies within the file.
unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return offset > stream->size ? 1 : 0;
  auto* file = static_cast<fontFile*>(stream->descriptor.pointer);
  if (count > sizeof file->block) return file->file.readAt(offset, buffer, count);
  const bool inBlock = offset >= file->blockStart && offset + count <= file->blockStart + file->blockLength;
  if (!inBlock) {
    file->blockStart = offset;
    file->blockLength = file->file.readAt(offset, file->block, sizeof file->block);
  }
  const unsigned long available = file->blockStart + file->blockLength - offset;
  const unsigned long n = count < available ? count : available;
  std::memcpy(buffer, file->block + (offset - file->blockStart), n);
  return n;
}

// Called by FreeType when the face is done with, or when opening it failed.
void closeFont(FT_Stream stream) { delete static_cast<fontFile*>(stream->descriptor.pointer); }

}  // namespace

FT_Error openFontFace(FT_Library library, const char* path, FT_Face* face) {
  auto file = std::make_unique<fontFile>(path);
  if (!file->file.isOpen()) return FT_Err_Cannot_Open_Resource;
  file->stream.size = static_cast<unsigned long>(file->file.size());
  file->stream.descriptor.pointer = file.get();
  file->stream.read = readFont;
  file->stream.close = closeFont;
  FT_Open_Args arguments{};
  arguments.flags = FT_OPEN_STREAM;
  arguments.stream = &file.release()->stream;
  return FT_Open_Face(library, &arguments, 0, face);
}

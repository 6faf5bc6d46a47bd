// The font file as FreeType reads it: a descriptor and pread, with the last block kept.
#include "graphics/fontFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// FreeType reads metrics and glyph headers a few bytes at a time: the last 4 KiB read are kept,
// so such a run costs one system call rather than one each.
struct fontFile {
  FT_StreamRec stream{};
  int descriptor = -1;
  unsigned long blockStart = 0;
  unsigned long blockLength = 0;
  unsigned char block[4096];
};

unsigned long readFully(int descriptor, unsigned char* buffer, unsigned long count, unsigned long offset) {
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

// FreeType's read call: count 0 is a seek, answered 0 when the offset lies within the file.
unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return offset > stream->size ? 1 : 0;
  auto* file = static_cast<fontFile*>(stream->descriptor.pointer);
  if (count > sizeof file->block) return readFully(file->descriptor, buffer, count, offset);
  const bool inBlock = offset >= file->blockStart && offset + count <= file->blockStart + file->blockLength;
  if (!inBlock) {
    file->blockStart = offset;
    file->blockLength = readFully(file->descriptor, file->block, sizeof file->block, offset);
  }
  const unsigned long available = file->blockStart + file->blockLength - offset;
  const unsigned long n = count < available ? count : available;
  std::memcpy(buffer, file->block + (offset - file->blockStart), n);
  return n;
}

// Called by FreeType when the face is done with, or when opening it failed.
void closeFont(FT_Stream stream) {
  auto* file = static_cast<fontFile*>(stream->descriptor.pointer);
  close(file->descriptor);
  delete file;
}

}  // namespace

FT_Error openFontFace(FT_Library library, const char* path, FT_Face* face) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return FT_Err_Cannot_Open_Resource;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* file = new fontFile;
  file->descriptor = descriptor;
  file->stream.size = static_cast<unsigned long>(status.st_size);
  file->stream.descriptor.pointer = file;
  file->stream.read = readFont;
  file->stream.close = closeFont;
  FT_Open_Args arguments{};
  arguments.flags = FT_OPEN_STREAM;
  arguments.stream = &file->stream;
  return FT_Open_Face(library, &arguments, 0, face);
}

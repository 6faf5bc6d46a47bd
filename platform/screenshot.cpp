// PNG writing with libpng (SDL_image 1.2 has no writer).
#include "platform/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
  const int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
  switch (bpp) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3:
      return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
    default:
      return *reinterpret_cast<const Uint32*>(p);
  }
}

// The pixels as rows of R, G, B bytes.
std::vector<png_byte> rgbRows(SDL_Surface* surface) {
  std::vector<png_byte> rgb(static_cast<size_t>(surface->w) * surface->h * 3);
  SDL_LockSurface(surface);
  size_t at = 0;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(pixelAt(surface, x, y), surface->format, &r, &g, &b);
      rgb[at++] = r;
      rgb[at++] = g;
      rgb[at++] = b;
    }
  }
  SDL_UnlockSurface(surface);
  return rgb;
}

bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

// Plain C data only: libpng reports failures by longjmp, which must not skip C++ destructors.
static bool encodePng(FILE* file, png_bytep* rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

namespace {
// Opens path for writing without following a symbolic link in its last part (a planted link fails
// with ELOOP, or EEXIST when only a new file is wanted). Nothing but the file itself is created.
FILE* openForShot(const std::string& path, bool onlyNew) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (onlyNew ? O_EXCL : O_TRUNC);
  const int descriptor = ::open(path.c_str(), flags, 0644);
  if (descriptor < 0) return nullptr;
  FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

// openError gets the cause when the file could not be opened (0 otherwise).
bool writePngFile(SDL_Surface* surface, const std::string& path, bool onlyNew, std::string* error,
                  int* openError = nullptr) {
  if (openError) *openError = 0;
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return fail(error, "no screen to write");
  std::vector<png_byte> rgb = rgbRows(surface);
  std::vector<png_bytep> rows(surface->h);
  for (int y = 0; y < surface->h; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * surface->w * 3;

  FILE* file = openForShot(path, onlyNew);
  if (file == nullptr) {
    const int cause = errno;
    if (openError) *openError = cause;
    return fail(error, path + ": " + (cause == ELOOP ? "a symbolic link is in the way" : std::strerror(cause)));
  }
  const bool encoded = encodePng(file, rows.data(), surface->w, surface->h);
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) return fail(error, path + ": writing the PNG failed");
  return true;
}
}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string* error) {
  return writePngFile(surface, path, false, error);
}

bool writeScreenshot(const std::string& path, std::string* error) {
  return writePng(SDL_GetVideoSurface(), path, error);
}

std::string writeNumberedScreenshot(const std::string& folder, const std::string& prefix, int* next,
                                    std::string* error) {
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == nullptr) {
    fail(error, "no screen to write");
    return {};
  }
  // Bounded: a folder holding this many shots already is not worth walking further.
  constexpr int tries = 100000;
  for (int tried = 0; tried < tries; ++tried) {
    const std::string path = folder + "/" + prefix + std::to_string((*next)++) + ".png";
    std::string reason;
    int cause = 0;
    if (writePngFile(screen, path, true, &reason, &cause)) return path;
    // Taken (a file, a folder or a link of that name): the next number. Anything else ends it.
    if (cause != EEXIST && cause != ELOOP) {
      fail(error, reason);
      return {};
    }
  }
  fail(error, folder + ": no free name for a screenshot");
  return {};
}

}  // namespace platform

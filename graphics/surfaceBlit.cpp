// The exact per-pixel alpha blend and masked copy of blitSurface and blitIndexedRows, and the
// clipping they share with SDL_BlitSurface.
#include "graphics/surfaceBlit.h"

#include <cstdint>
#include <cstring>

namespace {

bool blendedHere(const SDL_Surface* source, const SDL_Surface* destination) {
  const SDL_PixelFormat* from = source->format;
  const SDL_PixelFormat* to = destination->format;
  return (source->flags & SDL_SRCALPHA) != 0 && from->Amask != 0 && from->BytesPerPixel == 4 &&
         to->BytesPerPixel == 4 && to->Amask == 0 && to->Rloss == 0 && to->Gloss == 0 && to->Bloss == 0 &&
         from->Rloss == 0 && from->Gloss == 0 && from->Bloss == 0 && from->Aloss == 0;
}

// SDL's generic blend of one channel: d + ((s - d) * a + 255) / 256, the division rounding down.
inline uint32_t channel(uint32_t s, uint32_t d, int a) {
  const int from = static_cast<int>(s), to = static_cast<int>(d);
  return static_cast<uint32_t>((((from - to) * a + 255) >> 8) + to) & 0xFF;
}

// A 32-bit source without per-pixel blending (an opaque image whose alpha is switched off) onto a
// 32-bit destination without alpha, the colour channels in the same places: SDL copies the colour
// channels and clears the rest (its "4 to 4 mask alpha" blit), one pixel at a time in a loop that
// is a good part of a refresh; the same copy here is a masked row copy.
bool copiedHere(const SDL_Surface* source, const SDL_Surface* destination) {
  const SDL_PixelFormat* from = source->format;
  const SDL_PixelFormat* to = destination->format;
  return (source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0 && from->BytesPerPixel == 4 && to->BytesPerPixel == 4 &&
         from->Amask != 0 && to->Amask == 0 && from->Rmask == to->Rmask && from->Gmask == to->Gmask &&
         from->Bmask == to->Bmask;
}

// Where each channel sits in a pixel: the source's alpha and colours, the destination's colours.
struct channelShifts {
  int as, rs, gs, bs;
  int rd, gd, bd;
};

// Whether the processor has SIMD instructions for the quads below. Without them (the console's
// 32-bit MIPS) a quad becomes four values passed through memory, dearer than plain pixel loops.
#if defined(__SSE2__) || defined(__ARM_NEON)
constexpr bool quadsInSimd = true;
#else
constexpr bool quadsInSimd = false;
#endif

// Four pixels, or one channel of four pixels, side by side (the compiler's vector extension: SIMD
// instructions where the processor has them, plain ones elsewhere).
using pixelQuad = uint32_t __attribute__((vector_size(16)));
using channelQuad = int32_t __attribute__((vector_size(16)));

// channel() for one channel of four pixels, placed at the destination's shift.
inline pixelQuad channels(pixelQuad s, pixelQuad d, channelQuad a, int from, int to) {
  const channelQuad sc = reinterpret_cast<channelQuad>((s >> from) & 0xFF);
  const channelQuad dc = reinterpret_cast<channelQuad>((d >> to) & 0xFF);
  return reinterpret_cast<pixelQuad>(((((sc - dc) * a + 255) >> 8) + dc) & 0xFF) << to;
}

// All four lanes zero.
inline bool allZero(pixelQuad q) {
  uint64_t halves[2];
  std::memcpy(halves, &q, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

// Blends four pixels, each exactly as channel() blends it; a transparent one is left alone.
template <typename shifts>
inline void blendQuad(const uint32_t* in, uint32_t* out, const shifts& k) {
  pixelQuad s;
  std::memcpy(&s, in, sizeof s);
  pixelQuad d;
  std::memcpy(&d, out, sizeof d);
  const channelQuad a = reinterpret_cast<channelQuad>((s >> k.aS()) & 0xFF);
  const pixelQuad blended =
      channels(s, d, a, k.rS(), k.rD()) | channels(s, d, a, k.gS(), k.gD()) | channels(s, d, a, k.bS(), k.bD());
  // A transparent pixel leaves the destination alone, as in SDL: all ones where alpha is 0.
  const pixelQuad transparent = reinterpret_cast<pixelQuad>(a == 0);
  const pixelQuad result = (d & transparent) | (blended & ~transparent);
  std::memcpy(out, &result, sizeof result);
}

// Blends one pixel exactly as channel() does; a transparent one is left alone.
template <typename shifts>
inline void blendPixel(uint32_t s, uint32_t* out, const shifts& k) {
  const int a = static_cast<int>((s >> k.aS()) & 0xFF);
  if (a == 0) return;
  const uint32_t d = *out;
  *out = channel((s >> k.rS()) & 0xFF, (d >> k.rD()) & 0xFF, a) << k.rD() |
         channel((s >> k.gS()) & 0xFF, (d >> k.gD()) & 0xFF, a) << k.gD() |
         channel((s >> k.bS()) & 0xFF, (d >> k.bD()) & 0xFF, a) << k.bD();
}

// Blends one row. With the shifts known at compile time (the layouts the program's surfaces have)
// the loop is a handful of instructions per pixel; with shifts read at run time it stays correct.
template <typename shifts>
inline void blendRow(const uint32_t* in, uint32_t* out, int w, const shifts& k) {
  const uint32_t alphaMask = 0xFFu << k.aS();
  int x = 0;
  if constexpr (!quadsInSimd) {
    // Four plain pixels a step: four transparent ones (most of a text surface) cost one test.
    for (; x + 4 <= w; x += 4) {
      const uint32_t s0 = in[x], s1 = in[x + 1], s2 = in[x + 2], s3 = in[x + 3];
      if (((s0 | s1 | s2 | s3) & alphaMask) == 0) continue;
      blendPixel(s0, out + x, k);
      blendPixel(s1, out + x + 1, k);
      blendPixel(s2, out + x + 2, k);
      blendPixel(s3, out + x + 3, k);
    }
    for (; x < w; ++x) blendPixel(in[x], out + x, k);
    return;
  }
  // Eight pixels at a time: text surfaces are mostly transparent, and eight transparent pixels
  // are passed over with one test; otherwise each four with a pixel to show are blended.
  for (; x + 8 <= w; x += 8) {
    pixelQuad low, high;
    std::memcpy(&low, in + x, sizeof low);
    std::memcpy(&high, in + x + 4, sizeof high);
    if (allZero((low | high) & alphaMask)) continue;
    if (!allZero(low & alphaMask)) blendQuad(in + x, out + x, k);
    if (!allZero(high & alphaMask)) blendQuad(in + x + 4, out + x + 4, k);
  }
  for (; x + 4 <= w; x += 4) {
    pixelQuad s;
    std::memcpy(&s, in + x, sizeof s);
    if (!allZero(s & alphaMask)) blendQuad(in + x, out + x, k);
  }
  for (; x < w; ++x) blendPixel(in[x], out + x, k);
}

template <int as, int rs, int gs, int bs, int rd, int gd, int bd>
struct fixedShifts {
  constexpr int aS() const { return as; }
  constexpr int rS() const { return rs; }
  constexpr int gS() const { return gs; }
  constexpr int bS() const { return bs; }
  constexpr int rD() const { return rd; }
  constexpr int gD() const { return gd; }
  constexpr int bD() const { return bd; }
};

struct runtimeShifts {
  channelShifts c;
  int aS() const { return c.as; }
  int rS() const { return c.rs; }
  int gS() const { return c.gs; }
  int bS() const { return c.bs; }
  int rD() const { return c.rd; }
  int gD() const { return c.gd; }
  int bD() const { return c.bd; }
};

// Where row y of a source starts: a surface's own rows, or the rows of a surface that holds only
// an image's distinct rows, picked by the image's index of rows.
struct ownRows {
  SDL_Surface* surface;
  const uint8_t* operator()(int y) const { return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch; }
};

struct indexedRows {
  SDL_Surface* surface;
  const Uint16* rowOf;
  const uint8_t* operator()(int y) const {
    return static_cast<const uint8_t*>(surface->pixels) + rowOf[y] * surface->pitch;
  }
};

// The rows of the rectangle: row(in, out) for each, in order.
template <typename rowsOf, typename rowFunction>
void eachRow(const rowsOf& rows, int sx, int sy, SDL_Surface* destination, int dx, int dy, int h, rowFunction row) {
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(rows(sy + y)) + sx;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(destination->pixels) +
                                            (dy + y) * destination->pitch) + dx;
    row(in, out);
  }
}

template <typename rowsOf, typename shifts>
void blendRows(const rowsOf& rows, int sx, int sy, SDL_Surface* destination, int dx, int dy, int w, int h,
               const shifts& k) {
  eachRow(rows, sx, sy, destination, dx, dy, h, [w, &k](const uint32_t* in, uint32_t* out) { blendRow(in, out, w, k); });
}

template <typename rowsOf>
void copyRows(const rowsOf& rows, int sx, int sy, SDL_Surface* destination, int dx, int dy, int w, int h) {
  const SDL_PixelFormat* from = rows.surface->format;
  const uint32_t colours = from->Rmask | from->Gmask | from->Bmask;
  // Four pixels at a time (one SIMD step where the processor has them): the copy of a row of the
  // background costs a quarter of the steps.
  eachRow(rows, sx, sy, destination, dx, dy, h, [w, colours](const uint32_t* in, uint32_t* out) {
    int x = 0;
    if constexpr (!quadsInSimd) {
      // Four plain pixels a step, all loaded before any is stored (the rows could overlap as far
      // as the compiler knows, which would otherwise load each again).
      for (; x + 4 <= w; x += 4) {
        const uint32_t p0 = in[x] & colours, p1 = in[x + 1] & colours, p2 = in[x + 2] & colours,
                       p3 = in[x + 3] & colours;
        out[x] = p0;
        out[x + 1] = p1;
        out[x + 2] = p2;
        out[x + 3] = p3;
      }
    }
    for (; x + 4 <= w; x += 4) {
      pixelQuad quad;
      std::memcpy(&quad, in + x, sizeof quad);
      quad &= colours;
      std::memcpy(out + x, &quad, sizeof quad);
    }
    for (; x < w; ++x) out[x] = in[x] & colours;
  });
}

bool same(const channelShifts& a, const channelShifts& b) {
  return a.as == b.as && a.rs == b.rs && a.gs == b.gs && a.bs == b.bs && a.rd == b.rd && a.gd == b.gd &&
         a.bd == b.bd;
}

template <typename rowsOf>
void blend(const rowsOf& rows, int sx, int sy, SDL_Surface* destination, int dx, int dy, int w, int h) {
  const SDL_PixelFormat* from = rows.surface->format;
  const SDL_PixelFormat* to = destination->format;
  const channelShifts k{from->Ashift, from->Rshift, from->Gshift, from->Bshift, to->Rshift, to->Gshift, to->Bshift};
  // The text surfaces (0xRRGGBBAA) and the images in the screen's format (0xAARRGGBB), over the screen.
  if (same(k, {0, 24, 16, 8, 16, 8, 0})) {
    blendRows(rows, sx, sy, destination, dx, dy, w, h, fixedShifts<0, 24, 16, 8, 16, 8, 0>{});
  } else if (same(k, {24, 16, 8, 0, 16, 8, 0})) {
    blendRows(rows, sx, sy, destination, dx, dy, w, h, fixedShifts<24, 16, 8, 0, 16, 8, 0>{});
  } else {
    blendRows(rows, sx, sy, destination, dx, dy, w, h, runtimeShifts{k});
  }
}

// One axis of the source rectangle (start, length) cut to a source of size pixels; at follows it.
void clipToSource(int& start, int& length, Sint16& at, int size) {
  if (start < 0) {
    length += start;
    at = static_cast<Sint16>(at - start);
    start = 0;
  }
  if (length > size - start) length = size - start;
}

// One axis of the placed rectangle cut to the clip range [low, low + extent).
void clipToRange(int& start, int& length, Sint16& at, int low, int extent) {
  const int before = low - at;
  if (before > 0) {
    length -= before;
    at = static_cast<Sint16>(at + before);
    start += before;
  }
  const int after = at + length - low - extent;
  if (after > 0) length -= after;
}

// Where a blit reads in its source (sx, sy) and how much (w x h), once clipped.
struct clippedBlit {
  int sx = 0, sy = 0, w = 0, h = 0;
};

// The part of a width x height source that a blit of sourceRect (null: all of it) to at (x, y)
// reaches inside the destination's clip rectangle, clipped as SDL_UpperBlit clips it (to the
// source, then to the clip rectangle); at takes the clipped place and size. False when nothing
// is left.
bool clip(int width, int height, const SDL_Rect* sourceRect, const SDL_Surface* destination, SDL_Rect& at,
          clippedBlit& c) {
  c = {0, 0, width, height};
  if (sourceRect != nullptr) {
    c = {sourceRect->x, sourceRect->y, sourceRect->w, sourceRect->h};
    clipToSource(c.sx, c.w, at.x, width);
    clipToSource(c.sy, c.h, at.y, height);
  }
  const SDL_Rect& range = destination->clip_rect;
  clipToRange(c.sx, c.w, at.x, range.x, range.w);
  clipToRange(c.sy, c.h, at.y, range.y, range.h);
  if (c.w <= 0 || c.h <= 0) {
    at.w = at.h = 0;
    return false;
  }
  at.w = static_cast<Uint16>(c.w);
  at.h = static_cast<Uint16>(c.h);
  return true;
}

// The blend or the masked copy of the clipped rectangle, both surfaces locked while it runs.
template <typename rowsOf>
int blendOrCopy(const rowsOf& rows, bool blended, const clippedBlit& c, SDL_Surface* destination, const SDL_Rect& at) {
  SDL_Surface* source = rows.surface;
  const bool lockSource = SDL_MUSTLOCK(source), lockDestination = SDL_MUSTLOCK(destination);
  if (lockSource && SDL_LockSurface(source) != 0) return -1;
  if (lockDestination && SDL_LockSurface(destination) != 0) {
    if (lockSource) SDL_UnlockSurface(source);
    return -1;
  }
  if (blended) {
    blend(rows, c.sx, c.sy, destination, at.x, at.y, c.w, c.h);
  } else {
    copyRows(rows, c.sx, c.sy, destination, at.x, at.y, c.w, c.h);
  }
  if (lockDestination) SDL_UnlockSurface(destination);
  if (lockSource) SDL_UnlockSurface(source);
  return 0;
}

}  // namespace

int blitSurface(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect) {
  if (source == nullptr || destination == nullptr) return SDL_BlitSurface(source, sourceRect, destination, destinationRect);
  const bool blended = blendedHere(source, destination);
  if (!blended && !copiedHere(source, destination)) return SDL_BlitSurface(source, sourceRect, destination, destinationRect);
  SDL_Rect whole{0, 0, 0, 0};
  SDL_Rect& at = destinationRect != nullptr ? *destinationRect : whole;
  clippedBlit c;
  if (!clip(source->w, source->h, sourceRect, destination, at, c)) return 0;
  return blendOrCopy(ownRows{source}, blended, c, destination, at);
}

int blitIndexedRows(SDL_Surface* rows, const Uint16* rowOf, int height, SDL_Rect* sourceRect, SDL_Surface* destination,
                    SDL_Rect* destinationRect) {
  if (rows == nullptr || rowOf == nullptr || destination == nullptr) {
    SDL_SetError("blitIndexedRows: no rows or no destination");
    return -1;
  }
  SDL_Rect whole{0, 0, 0, 0};
  SDL_Rect& at = destinationRect != nullptr ? *destinationRect : whole;
  clippedBlit c;
  if (!clip(rows->w, height, sourceRect, destination, at, c)) return 0;
  const bool blended = blendedHere(rows, destination);
  if (blended || copiedHere(rows, destination)) return blendOrCopy(indexedRows{rows, rowOf}, blended, c, destination, at);
  // Any other pair of formats: SDL's blit, one row at a time (every blit treats rows alike).
  for (int y = 0; y < c.h; ++y) {
    SDL_Rect from{static_cast<Sint16>(c.sx), static_cast<Sint16>(rowOf[c.sy + y]), static_cast<Uint16>(c.w), 1};
    SDL_Rect to{at.x, static_cast<Sint16>(at.y + y), 0, 0};
    if (SDL_BlitSurface(rows, &from, destination, &to) != 0) return -1;
  }
  return 0;
}

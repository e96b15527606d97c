/*
 * Copies, blends and fills 32-bit ARGB pixels straight in memory, with integer rounding meant to
 * match SDL's software drawing byte for byte. agreesWithSdl() proves that at run time by drawing
 * the same samples both ways, and callers ask it before they use the other functions in SDL's
 * place. With SSE2 the rows go four pixels at a time and a scalar loop does the rest; both must
 * round alike, or the last pixels of a row would differ from their neighbours. copyRect and
 * fillRect neither clip nor check bounds.
 */
#include "engine/gfx/SoftwareBlend.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

// x / 255 for 0 <= x <= 255 * 255, exactly.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One pixel (bytes B, G, R, A in memory for ARGB8888 on either byte order read as a
// 32-bit word: blue in the low byte).
inline uint32_t blendPixel(uint32_t d, uint32_t inva, const uint32_t add[4]) {
  // A value of 200 under alpha 128 keeps 200 * 127 / 255 = 99. Both parts round down and cannot
  // exceed inva and alpha, so their sum stays within 255 and does not carry into the next channel.
  const uint32_t b = div255((d & 0xFF) * inva) + add[0];
  const uint32_t g = div255(((d >> 8) & 0xFF) * inva) + add[1];
  const uint32_t r = div255(((d >> 16) & 0xFF) * inva) + add[2];
  const uint32_t a = div255((d >> 24) * inva) + add[3];
  return b | (g << 8) | (r << 16) | (a << 24);
}

inline uint32_t blendOver(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  // Not just a shortcut: the formula below would turn 255 into 255 * 255 >> 8 = 254 and darken an
  // opaque pixel.
  if (a == 255) return s;
  const uint32_t inva = 255 - a;
  // This divides by 256 where fillRect divides by 255. Alpha 128 over an opaque pixel gives 127 +
  // 126 = 253, so the target's alpha can drop a little, and 200 over 100 gives 100 + 49 = 149.
  uint32_t out = (((a * 255) >> 8) + (((d >> 24) * inva) >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= (((sc * a) >> 8) + ((dc * inva) >> 8)) << shift;
  }
  return out;
}

void blendRow(const uint32_t* src, uint32_t* dst, int width) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  // Keeps the pixel's alpha as multiplier for blue, green and red and clears it in the alpha lane,
  // where full255Alpha puts 255, as blendOver does.
  const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i full255Alpha = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  const __m128i all255 = _mm_set1_epi16(255);
  for (; x + 4 <= width; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const __m128i transparent = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
    const int transparentBits = _mm_movemask_epi8(transparent);
    // Four transparent pixels leave the target as it is, so it is not even loaded.
    if (transparentBits == 0xFFFF) continue;
    const int opaqueBits = _mm_movemask_epi8(opaque);
    if (opaqueBits == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    // Works on two pixels widened to 16 bits. A product is at most 255 * 255 = 65025, so the low
    // half that the multiplication keeps is the whole of it, and the shift must be the unsigned
    // one.
    auto half = [&](__m128i s16, __m128i d16) {
      // Each pixel's alpha in its four lanes; the source's own alpha lane takes 255.
      __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
      a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
      const __m128i sf = _mm_or_si128(_mm_and_si128(a, colourLanes), full255Alpha);
      const __m128i df = _mm_sub_epi16(all255, a);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sf), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, df), 8));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    // In a mixed group, opaque pixels take the source and transparent ones keep the target, the
    // same exceptions blendOver makes.
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  // Up to three pixels are left after the SSE2 loop; without SSE2 this does the whole row.
  for (; x < width; ++x) dst[x] = blendOver(src[x], dst[x]);
}

}  // namespace

// Both rectangles must lie inside their surfaces, and the surfaces must not overlap in memory
// because of the memcpy. Null surfaces and empty sizes do nothing.
void SoftwareBlend::copyRect(const SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target,
                             int x, int y, bool blend) {
  if (!source || !target || from.w <= 0 || from.h <= 0) return;
  const auto* srcBase = static_cast<const uint8_t*>(source->pixels);
  auto* dstBase = static_cast<uint8_t*>(target->pixels);
  for (int row = 0; row < from.h; ++row) {
    // The pitch counts bytes and may be larger than four times the width, so the row is found in
    // bytes before stepping in pixels.
    const auto* src =
        reinterpret_cast<const uint32_t*>(srcBase + (from.y + row) * source->pitch) + from.x;
    auto* dst = reinterpret_cast<uint32_t*>(dstBase + (y + row) * target->pitch) + x;
    if (blend) {
      blendRow(src, dst, from.w);
    } else {
      std::memcpy(dst, src, size_t(from.w) * 4);
    }
  }
}

namespace {

// 256 x 256 ARGB8888: every alpha (rows) against every colour value (columns), with the
// other channels and the background alpha varied too.
SDL_Surface* samplePixels(bool background) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (uint32_t y = 0; y < 256; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (uint32_t x = 0; x < 256; ++x) {
      row[x] = background ? ((x * 13 + y) & 255) << 24 | ((x * 37 + y * 11) & 255) << 16 |
                                (255 - x) << 8 | ((x + y * 7) & 255)
                          : y << 24 | x << 16 | ((x * 5 + y) & 255) << 8 | (255 - x);
    }
  }
  return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                    static_cast<const uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
      return false;
  }
  return true;
}

bool checkAgainstSdl() {
  SDL_Surface* source = samplePixels(false);
  // Both targets start from the same background, so a difference at the end can only come from the
  // drawing.
  SDL_Surface* ours = samplePixels(true);
  SDL_Surface* theirs = samplePixels(true);
  SDL_Renderer* renderer = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
  bool same = source && ours && theirs && renderer;
  if (same) {
    // An odd width and offset take the one-pixel tails too.
    const SDL_Rect part{1, 0, 251, 256};
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_Rect at{3, 0, 251, 256};
    SDL_BlitSurface(source, &part, theirs, &at);
    SoftwareBlend::copyRect(source, part, ours, 3, 0, true);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const Color4B fills[] = {
        {255, 0, 128, 1}, {10, 200, 255, 128}, {0, 0, 0, 200}, {77, 255, 3, 254}};
    for (int i = 0; i < 4; ++i) {
      // Each box starts 60 rows below the last but is 70 high, so ten rows are blended twice. The
      // width 233 is 58 groups of four and one pixel over.
      const SDL_Rect box{i * 7, i * 60, 233, 70};
      SDL_SetRenderDrawColor(renderer, fills[i].r, fills[i].g, fills[i].b, fills[i].a);
      SDL_RenderFillRect(renderer, &box);
      SoftwareBlend::fillRect(ours, box, fills[i]);
    }
    // SDL may still hold the fills; without the flush they would be missing from the comparison.
    SDL_RenderFlush(renderer);
    same = samePixels(ours, theirs);
    if (!same) log("SoftwareBlend: SDL blends differently here; offscreen frames go through SDL");
  } else {
    log("SoftwareBlend: cannot compare with SDL's blends: %s", SDL_GetError());
  }
  // The renderer draws into theirs, so it goes before that surface is freed.
  if (renderer) SDL_DestroyRenderer(renderer);
  for (SDL_Surface* s : {source, ours, theirs}) {
    if (s) SDL_FreeSurface(s);
  }
  return same;
}

}  // namespace

bool SoftwareBlend::agreesWithSdl() {
  // The comparison runs once, on the first call, and its answer holds for the rest of the process.
  // A failed setup also counts as no agreement.
  static const bool agrees = checkAgainstSdl();
  return agrees;
}

bool SoftwareBlend::isOpaque(const SDL_Surface* surface) {
  const auto* base = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(base + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      // One pixel below 255 settles it, so only opaque surfaces are read to the end.
      if ((row[x] >> 24) != 255) return false;
    }
  }
  return true;
}

// The box must already be cut to the surface, as RenderTarget::blendFill does.
void SoftwareBlend::fillRect(SDL_Surface* surface, const SDL_Rect& box, const Color4B& color) {
  if (!surface || box.w <= 0 || box.h <= 0) return;
  const uint32_t a = color.a;
  const uint32_t inva = 255 - a;
  // What is added to every channel: the colour premultiplied by alpha, and alpha itself.
  const uint32_t add[4] = {div255(uint32_t(color.b) * a), div255(uint32_t(color.g) * a),
                           div255(uint32_t(color.r) * a), a};
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i factor = _mm_set1_epi16(static_cast<short>(inva));
  // Lanes follow the bytes in memory, blue first and alpha last, for two pixels.
  const __m128i addend = _mm_setr_epi16(short(add[0]), short(add[1]), short(add[2]), short(add[3]),
                                        short(add[0]), short(add[1]), short(add[2]), short(add[3]));
#endif
  auto* base = static_cast<uint8_t*>(surface->pixels);
  for (int y = box.y; y < box.y + box.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + y * surface->pitch) + box.x;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= box.w; x += 4) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), factor);
      __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), factor);
      // The div255 formula in 16-bit lanes: at most 65025 + 1 + 254 = 65280, which still fits.
      lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
      lo = _mm_add_epi16(lo, addend);
      hi = _mm_add_epi16(hi, addend);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < box.w; ++x) row[x] = blendPixel(row[x], inva, add);
  }
}

}  // namespace engine

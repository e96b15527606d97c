#include "engine/gfx/RenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/gfx/Node.h"
#include "engine/gfx/SoftwareBlend.h"
#include "engine/gfx/Texture.h"

namespace engine {
namespace {

RenderTarget* g_current = nullptr;
// Ids count up and are not reused, so a texture that remembers an id cannot take a later renderer
// for the one it uploaded to. 0 is left for a target that has not reached initRenderer.
uint64_t g_nextId = 1;
uint64_t g_frame = 0;  // frames begun on any target: the age of scaled copies

// The set is allocated once and not freed, so objects destroyed during static destruction at exit
// can still ask it.
std::set<uint64_t>& liveRenderers() {
  static std::set<uint64_t>* ids = new std::set<uint64_t>();
  return *ids;
}

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::createOffscreen(int w, int h) {
  if (w <= 0 || h <= 0) {
    log("RenderTarget: offscreen size %dx%d refused", w, h);
    return nullptr;
  }
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  // The software renderer's own format: its blits into it take the fast paths.
  target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target->surface_) {
    log("RenderTarget: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
    return nullptr;
  }
  // The renderer draws into surface_ but does not own it, so the destructor releases both. An
  // early return here runs that destructor, which copes with a missing renderer.
  target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
  if (!target->renderer_) {
    log("RenderTarget: cannot make a software renderer: %s", SDL_GetError());
    return nullptr;
  }
  target->initRenderer();
  return target;
}

std::unique_ptr<RenderTarget> RenderTarget::createForWindow(SDL_Window* window) {
  if (!window) return nullptr;
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  target->windowed_ = true;
  // surface_ stays null for a window, which is what keeps it off the direct-write paths. The
  // software renderer is tried only when no accelerated one can be made.
  target->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!target->renderer_) target->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!target->renderer_) {
    log("RenderTarget: cannot make a renderer for the window: %s", SDL_GetError());
    return nullptr;
  }
  target->initRenderer();
  return target;
}

void RenderTarget::initRenderer() {
  id_ = g_nextId++;
  liveRenderers().insert(id_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderTarget::~RenderTarget() {
  if (g_current == this) g_current = nullptr;
  // The id goes before the renderer does: SDL_DestroyRenderer also frees the renderer's textures,
  // so from here on nobody may free a GPU copy that belongs to this id.
  liveRenderers().erase(id_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

RenderTarget* RenderTarget::getCurrent() { return g_current; }
void RenderTarget::setCurrent(RenderTarget* target) { g_current = target; }
bool RenderTarget::isRendererAlive(uint64_t id) { return liveRenderers().count(id) != 0; }

int RenderTarget::getPixelWidth() const {
  int w = 0, h = 0;
  // Asked from SDL on each call rather than stored, so a change of the output size shows in the
  // next conversion.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderTarget::getPixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

Size RenderTarget::designSize() const { return Director::getInstance()->getWinSize(); }

DesignFit RenderTarget::designFit() const {
  const Director* director = Director::getInstance();
  return FitDesign(Size{float(getPixelWidth()), float(getPixelHeight())}, director->getWinSize(),
                   director->getResolutionPolicy());
}

Vec2 RenderTarget::designToPixel(const Vec2& p) const {
  const Size d = designSize();
  const DesignFit fit = designFit();
  return Vec2(fit.x + p.x * fit.width / d.width, fit.y + (d.height - p.y) * fit.height / d.height);
}

Vec2 RenderTarget::pixelToDesign(const Vec2& p) const {
  const Size d = designSize();
  const DesignFit fit = designFit();
  return Vec2((p.x - fit.x) * d.width / fit.width,
              d.height - (p.y - fit.y) * d.height / fit.height);
}

void RenderTarget::beginFrame(const Color4B& clear) {
  ++g_frame;
  clipStack_.clear();
  frameClips_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  // A letterboxed picture keeps its drawing off the bars (a node sliding in from beyond
  // the design's edge stays hidden, as past the edge of a stretched picture).
  const DesignFit fit = designFit();
  const float x0 = std::round(fit.x), y0 = std::round(fit.y);
  const float x1 = std::round(fit.x + fit.width), y1 = std::round(fit.y + fit.height);
  if (x0 > 0 || y0 > 0 || x1 < float(getPixelWidth()) || y1 < float(getPixelHeight())) {
    clipStack_.push_back(Rect(x0, y0, x1 - x0, y1 - y0));
    frameClips_ = 1;
    applyClip();
  }
}

void RenderTarget::endFrame() {
  if (windowed_) SDL_RenderPresent(renderer_);
}

void RenderTarget::drawTexture(Texture& texture, const Rect& source, bool rotated, const Rect& quad,
                               const DrawState& state, bool flipX, bool flipY) {
  // Nothing visible to draw, so neither an upload nor a count in drawCount_.
  if (state.opacity == 0 || !texture.getSurface()) return;
  // One GPU copy is kept for each renderer id, so the upload below happens on the first draw with
  // this renderer and again whenever the texture no longer has a copy for it.
  SDL_Texture* gpu = texture.gpuTexture(id_);
  if (!gpu) {
    // Uploaded in the renderer's own format, so drawing it takes the fast blits. Only an
    // offscreen target reads those pixels again (its own drawing): others take a copy.
    SDL_Surface* native =
        surface_ ? texture.nativeSurface()
                 : SDL_ConvertSurfaceFormat(texture.getSurface(), SDL_PIXELFORMAT_ARGB8888, 0);
    gpu = native ? SDL_CreateTextureFromSurface(renderer_, native) : nullptr;
    // Only the converted copy is ours to free. The surface from nativeSurface() stays with the
    // texture, and copyOffscreen reads it again.
    if (native && !surface_) SDL_FreeSurface(native);
    if (!gpu) {
      log("RenderTarget: cannot upload a texture: %s", SDL_GetError());
      return;
    }
    SDL_SetTextureScaleMode(gpu, SDL_ScaleModeLinear);
    texture.setGpuTexture(id_, gpu);
  }
  const SDL_Color color{state.color.r, state.color.g, state.color.b, state.opacity};
  const AffineTransform& m = state.world;
  // With b and c zero the transform only scales, mirrors and moves, so two opposite corners are
  // enough to give the whole rectangle.
  if (!rotated && m.b == 0 && m.c == 0) {
    // Axis-aligned (most sprites and all text): a scaled copy, far cheaper than two
    // triangles in the software renderer.
    const Rect q = quad.normalized();
    const Vec2 p0 = designToPixel(m.apply(Vec2(q.getMinX(), q.getMinY())));
    const Vec2 p1 = designToPixel(m.apply(Vec2(q.getMaxX(), q.getMaxY())));
    // Pixels count y downwards, so the bottom corner p0 usually has the larger y, and mirroring
    // can swap x too. For p0 = (10, 90) and p1 = (50, 30) this gives x 10, y 30, 40 wide and 60
    // high.
    const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                        std::fabs(p1.y - p0.y)};
    const SDL_Rect src{int(source.origin.x), int(source.origin.y), int(source.size.width),
                       int(source.size.height)};
    int flip = SDL_FLIP_NONE;
    // A negative scale mirrors and so does the caller's flag; together they cancel. flipX with a =
    // -2 compares true with true and leaves the picture unflipped.
    if (flipX != (m.a < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (flipY != (m.d < 0)) flip |= SDL_FLIP_VERTICAL;
    // copyOffscreen returns false only before it has drawn, so falling through to SDL cannot draw
    // the picture twice. SDL's agreement is asked last before it, because the first call runs a
    // whole comparison.
    if (flip == SDL_FLIP_NONE && surface_ && fastPaths_ && SoftwareBlend::agreesWithSdl() &&
        copyOffscreen(texture, src, dst, color)) {
      ++drawCount_;
      return;
    }
    // Blending a pixel of full alpha gives the pixel itself: an opaque picture drawn at
    // full opacity is a plain copy.
    const bool copy = fastPaths_ && color.a == 255 && texture.isOpaque();
    // Blend mode, tint and alpha belong to the SDL texture, which later draws of the same picture
    // share. They are set anew for each draw, or the last sprite's tint would show on this one.
    SDL_SetTextureBlendMode(gpu, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(gpu, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(gpu, color.a);
    SDL_RenderCopyExF(renderer_, gpu, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    ++drawCount_;
    return;
  }
  SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
  // The vertices carry the tint.
  SDL_SetTextureColorMod(gpu, 255, 255, 255);
  SDL_SetTextureAlphaMod(gpu, 255);
  const float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
  // A 40x60 picture packed turned fills a 60x40 region of the texture, so width and height trade
  // places here while the origin stays.
  const float sw = rotated ? source.size.height : source.size.width;
  const float sh = rotated ? source.size.width : source.size.height;
  const float u0 = source.origin.x / tw, v0 = source.origin.y / th;
  const float u1 = (source.origin.x + sw) / tw, v1 = (source.origin.y + sh) / th;
  // Texture corners for the quad's bottom-left, bottom-right, top-right, top-left.
  SDL_FPoint uv[4];
  if (!rotated) {
    // v grows downwards in the texture, so the bottom corners of the quad take v1 and the top ones
    // v0.
    uv[0] = {u0, v1};
    uv[1] = {u1, v1};
    uv[2] = {u1, v0};
    uv[3] = {u0, v0};
  } else {
    // Turned clockwise in the atlas: the picture's top-left sits at the region's top-right.
    uv[0] = {u0, v0};
    // The other corners follow the same turn: the picture's bottom-right is at the region's
    // bottom-left, its top-right at the bottom-right, its bottom-left at the top-left.
    uv[1] = {u0, v1};
    uv[2] = {u1, v1};
    uv[3] = {u1, v0};
  }
  // The software renderer samples a quad turned inside out (a mirroring transform, from
  // a negative scale) wrongly. Mirror the quad back within itself and mirror the picture
  // instead: the same pixels land on the same places.
  const bool insideOut = m.a * m.d - m.b * m.c < 0;
  // The negative determinant means one mirroring. If the caller asked for flipX as well, the two
  // cancel and the texture corners stay as they are.
  if (insideOut) flipX = !flipX;
  // Mirroring swaps texture corners rather than turning the quad inside out.
  if (flipX) {
    // The corners run bottom-left, bottom-right, top-right, top-left, so these pairs exchange left
    // and right; the pairs under flipY exchange bottom and top.
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (flipY) {
    std::swap(uv[0], uv[3]);
    std::swap(uv[1], uv[2]);
  }
  const Rect q = quad.normalized();
  // For a quad from x 0 to 10 under a = -1, corner 0 is taken at x 10 and lands at -10, left of
  // corner 1 at 0. The quad is the right way round again.
  const float left = insideOut ? q.getMaxX() : q.getMinX();
  const float right = insideOut ? q.getMinX() : q.getMaxX();
  const Vec2 corners[4] = {Vec2(left, q.getMinY()), Vec2(right, q.getMinY()),
                           Vec2(right, q.getMaxY()), Vec2(left, q.getMaxY())};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = designToPixel(state.world.apply(corners[i]));
    v[i].position = {p.x, p.y};
    v[i].color = color;
    v[i].tex_coord = uv[i];
  }
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, gpu, v, 4, kIndices, 6);
  ++drawCount_;
}

void RenderTarget::fillRect(const Rect& quad, const Color4B& color, const DrawState& state) {
  if (color.a == 0) return;
  const Rect q = quad.normalized();
  const AffineTransform& m = state.world;
  if (m.b == 0 && m.c == 0) {
    const Vec2 p0 = designToPixel(m.apply(Vec2(q.getMinX(), q.getMinY())));
    const Vec2 p1 = designToPixel(m.apply(Vec2(q.getMaxX(), q.getMaxY())));
    const SDL_FRect rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                         std::fabs(p1.y - p0.y)};
    // An opaque fill is left to SDL, since it overwrites the pixels and has no blend to speed up.
    if (surface_ && fastPaths_ && color.a != 255 && SoftwareBlend::agreesWithSdl()) {
      blendFill(rect, color);
      ++drawCount_;
      return;
    }
    // An opaque fill needs no blending (the full-screen backgrounds).
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
    // Back to the mode initRenderer set: the setting outlives this call, and the untextured
    // triangles below blend by it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++drawCount_;
    return;
  }
  // Without a texture nothing is sampled, so a mirrored quad needs none of drawTexture's turning
  // back.
  const Vec2 corners[4] = {Vec2(q.getMinX(), q.getMinY()), Vec2(q.getMaxX(), q.getMinY()),
                           Vec2(q.getMaxX(), q.getMaxY()), Vec2(q.getMinX(), q.getMaxY())};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = designToPixel(state.world.apply(corners[i]));
    v[i].position = {p.x, p.y};
    v[i].color = SDL_Color{color.r, color.g, color.b, color.a};
    v[i].tex_coord = {0, 0};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
  ++drawCount_;
}

SDL_Rect RenderTarget::drawableBox() const {
  SDL_Rect limit{0, 0, surface_->w, surface_->h};
  if (!clipStack_.empty()) {
    // The top box is already cut to those below it by pushClip, so it alone gives the limit. With
    // no overlap the result is a zero box, which the callers treat as nothing drawable.
    const Rect& top = clipStack_.back();
    const SDL_Rect clip{int(top.origin.x), int(top.origin.y), int(top.size.width),
                        int(top.size.height)};
    if (!SDL_IntersectRect(&limit, &clip, &limit)) return SDL_Rect{0, 0, 0, 0};
  }
  return limit;
}

void RenderTarget::blendFill(const SDL_FRect& rect, const Color4B& color) {
  // The pixels SDL's software renderer would cover: the corner truncated, the size
  // truncated but at least one pixel; then the clip box and the surface.
  SDL_Rect box{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
  // For example 0.4 x 3.9 at (10.7, 5.2) has become a box of 1 x 3 at (10, 5).
  const SDL_Rect limit = drawableBox();
  if (!SDL_IntersectRect(&box, &limit, &box)) return;
  // Whatever SDL still holds must land first.
  SDL_RenderFlush(renderer_);
  SoftwareBlend::fillRect(surface_, box, color);
}

bool RenderTarget::copyOffscreen(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                                 const SDL_Color& color) {
  // Only where SDL would neither clip nor cut (those it scales differently): the picture
  // lies whole inside the drawable box and its part inside the texture.
  if (dst.x < 0 || dst.y < 0) return false;
  // Truncation goes towards zero and would turn -0.5 into 0, so negative corners had to be refused
  // first.
  const SDL_Rect box{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  const SDL_Rect limit = drawableBox();
  // The float edges are tested as well as the truncated ones: on a surface 100 wide, x 90.6 with
  // width 9.5 truncates to 90 + 9 = 99 and fits, but really ends at 100.1.
  if (box.w <= 0 || box.h <= 0 || box.x < limit.x || box.y < limit.y ||
      box.x + box.w > limit.x + limit.w || box.y + box.h > limit.y + limit.h ||
      dst.x + dst.w > float(surface_->w) || dst.y + dst.h > float(surface_->h)) {
    return false;
  }
  // SoftwareBlend::copyRect does no bounds checks, so a part outside the texture must be stopped
  // here.
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 ||
      src.x + src.w > texture.getPixelsWide() || src.y + src.h > texture.getPixelsHigh()) {
    return false;
  }
  SDL_Surface* native = texture.nativeSurface();
  if (!native) return false;
  // The AND is 255 only when all four bytes are: one 254 among them makes it 254.
  const bool plain = (color.r & color.g & color.b & color.a) == 255;
  if (box.w == src.w && box.h == src.h) {
    if (!plain) return false;  // tinted or faded: SDL's modulating blitters
    SDL_RenderFlush(renderer_);
    SoftwareBlend::copyRect(native, src, surface_, box.x, box.y, !texture.isOpaque());
    return true;
  }
  // The key uses the truncated size, so small shifts in position still find the same copy. While
  // none is kept this returns false and SDL draws the picture.
  const ScaledCopyCache::Copy* scaled =
      texture.scaledCopies().find(native, src.x, src.y, src.w, src.h, box.w, box.h, g_frame);
  if (!scaled) return false;
  SDL_RenderFlush(renderer_);
  SDL_Rect whole{0, 0, box.w, box.h};
  if (plain) {
    SoftwareBlend::copyRect(scaled->pixels, whole, surface_, box.x, box.y, !scaled->opaque);
    return true;
  }
  // Tinted or faded: the blit SDL's renderer makes of its own scaled copy.
  const bool copy = color.a == 255 && scaled->opaque;
  // These settings stay on the kept surface, so each tinted draw sets all three. The plain path
  // above reads the pixels directly and is not affected by them.
  SDL_SetSurfaceColorMod(scaled->pixels, color.r, color.g, color.b);
  SDL_SetSurfaceAlphaMod(scaled->pixels, color.a);
  SDL_SetSurfaceBlendMode(scaled->pixels, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_Rect saved;
  SDL_GetClipRect(surface_, &saved);
  // The box was tested against drawableBox, so lifting the surface's clip cannot let pixels
  // outside it change. The clip is put back for whoever set it.
  SDL_SetClipRect(surface_, nullptr);
  // SDL_BlitSurface writes the final rectangle back into its last argument, and box is const.
  SDL_Rect at = box;
  SDL_BlitSurface(scaled->pixels, &whole, surface_, &at);
  SDL_SetClipRect(surface_, &saved);
  return true;
}

void RenderTarget::pushClip(const Rect& designBox) {
  const Rect d = designBox.normalized();
  // The design box's top-left, with the largest y, becomes the pixel box's top-left, with the
  // smallest.
  const Vec2 a = designToPixel(Vec2(d.getMinX(), d.getMaxY()));
  const Vec2 b = designToPixel(Vec2(d.getMaxX(), d.getMinY()));
  // Rounding sends an edge shared by two neighbouring boxes to the same pixel, so they neither
  // overlap nor leave a gap.
  float x0 = std::round(a.x), y0 = std::round(a.y), x1 = std::round(b.x), y1 = std::round(b.y);
  if (!clipStack_.empty()) {
    const Rect& top = clipStack_.back();
    x0 = std::max(x0, top.origin.x);
    y0 = std::max(y0, top.origin.y);
    x1 = std::min(x1, top.origin.x + top.size.width);
    y1 = std::min(y1, top.origin.y + top.size.height);
  }
  // Boxes that do not meet give a negative size, here made 0: x0 = 200 and x1 = 100 give width 0.
  // The empty box is still pushed, so the matching popClip removes this one and not an outer one.
  clipStack_.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
  applyClip();
}

void RenderTarget::popClip() {
  if (clipStack_.size() > frameClips_) clipStack_.pop_back();
  applyClip();
}

void RenderTarget::applyClip() {
  if (clipStack_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& r = clipStack_.back();
  if (r.size.width <= 0 || r.size.height <= 0) {
    // SDL takes an empty clip box as "no clipping": clip to one pixel outside instead.
    const SDL_Rect outside{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &outside);
    return;
  }
  // pushClip rounded these values, so the casts lose nothing.
  const SDL_Rect rect{int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)};
  SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Surface* RenderTarget::readPixels() const {
  const int w = getPixelWidth(), h = getPixelHeight();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // Reading also makes SDL carry out the commands it holds, so everything drawn so far is
  // included.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) !=
      0) {
    log("RenderTarget: cannot read the frame: %s", SDL_GetError());
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

bool RenderTarget::saveScreenshot(const std::string& path) const {
  SDL_Surface* pixels = readPixels();
  if (!pixels) return false;
  const bool ok = IMG_SavePNG(pixels, path.c_str()) == 0;
  if (!ok) log("RenderTarget: cannot save \"%s\": %s", path.c_str(), IMG_GetError());
  SDL_FreeSurface(pixels);
  return ok;
}

}  // namespace engine

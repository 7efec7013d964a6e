/*
 * Rasterises glyphs on demand through SDL_ttf and packs their alpha into one GL texture. Find
 * looks in the cache first; on a miss it opens the bucket's font if needed, renders the glyph,
 * crops it to its ink, reserves a place and uploads it. The first glyph that does not fit sets the
 * full flag, which stops further rasterising until BeginFrame clears the cache and the packing
 * state. Cached glyphs can still be found meanwhile.
 */
#include "platform/render/internal/GlyphAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include "platform/render/internal/GLApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/internal/GLTextureSampling.h"

namespace dh {

namespace {

// Point sizes of the buckets: steps of about 12%, so scaling down never blurs much.
constexpr std::array<int, 28> kBucketPoints = {6,  7,  8,  9,  10, 11,  12,  14, 16, 18,
                                               20, 22, 24, 27, 30, 34,  38,  42, 47, 52,
                                               58, 64, 72, 80, 90, 100, 112, 126};
constexpr int kPadding = 2;  // between glyphs, so linear filtering never bleeds

// Packs the three parts into separate bits: code point below bit 32, bucket from bit 32, bold at
// bit 40. Bold 'A' (0x41) in bucket 3 gives 0x10300000041.
std::uint64_t Key(bool bold, int bucket, char32_t cp) {
  return (std::uint64_t(bold) << 40) | (std::uint64_t(bucket) << 32) | std::uint64_t(cp);
}

}  // namespace

struct GlyphAtlas::Impl {
  std::string paths[2];
  std::array<TTF_Font*, kBucketPoints.size()> fonts[2] = {};
  bool ttfStarted = false;
  GLuint texture = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  // Shelf packing: glyphs fill a row left to right; a new row starts under the tallest.
  int penX = kPadding, penY = kPadding, rowHeight = 0;
  bool full = false;
  std::vector<std::uint8_t> scratch;

  ~Impl() {
    // Fonts have to be closed before TTF_Quit, and deleting the texture needs the GL context still
    // current.
    for (auto& set : fonts)
      for (TTF_Font*& f : set)
        if (f) TTF_CloseFont(f);
    if (texture) glDeleteTextures(1, &texture);
    if (ttfStarted) TTF_Quit();
  }

  TTF_Font* Font(bool bold, int bucket) {
    // A reference to the slot, so the opened font is kept for later calls. After a failure the
    // slot stays null, and the next call tries and logs again.
    TTF_Font*& f = fonts[bold ? 1 : 0][std::size_t(bucket)];
    if (!f) {
      f = TTF_OpenFont(paths[bold ? 1 : 0].c_str(), kBucketPoints[std::size_t(bucket)]);
      if (!f) Log::Error("text", paths[bold ? 1 : 0] + " does not open: " + TTF_GetError());
    }
    return f;
  }

  // Invalidates every Glyph pointer Find has returned. Open fonts and the texture itself are kept.
  void Reset() {
    glyphs.clear();
    penX = penY = kPadding;
    rowHeight = 0;
    full = false;
  }

  // Room for a w x h bitmap; false once the texture is full.
  bool Place(int w, int h, int& x, int& y) {
    // With the pen at 2030, a glyph 20 wide would need 2030 + 20 + 2 = 2052 of 2048 pixels, so it
    // starts a new row; after a row 30 high, penY moves down by 32.
    if (penX + w + kPadding > kTextureSize) {
      penX = kPadding;
      penY += rowHeight + kPadding;
      rowHeight = 0;
    }
    if (penY + h + kPadding > kTextureSize) return false;
    x = penX;
    y = penY;
    penX += w + kPadding;
    rowHeight = std::max(rowHeight, h);
    return true;
  }

  struct Ink {
    int x = 0, y = 0, w = 0, h = 0;  // w is 0 for a glyph without ink
  };

  static std::uint8_t AlphaAt(const SDL_Surface* argb, int x, int y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    return std::uint8_t(row[x] >> 24);
  }

  // The smallest rectangle of a rendered glyph that holds every covered pixel.
  static Ink InkOf(const SDL_Surface* argb) {
    // The bounds start inside out, so a surface without a covered pixel leaves x1 at -1 and yields
    // the empty Ink.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x)
        if (AlphaAt(argb, x, y))
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    return x1 < x0 ? Ink{} : Ink{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  // Copies the ink into the texture; false when there is no room left.
  bool Upload(const SDL_Surface* argb, const Ink& ink, Glyph& g) {
    int ax = 0, ay = 0;
    if (!Place(ink.w, ink.h, ax, ay)) return false;
    scratch.resize(std::size_t(ink.w) * std::size_t(ink.h));
    for (int y = 0; y < ink.h; ++y)
      for (int x = 0; x < ink.w; ++x)
        scratch[std::size_t(y * ink.w + x)] = AlphaAt(argb, ink.x + x, ink.y + y);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The scratch rows are packed without gaps; under GL's default alignment of 4, a glyph 5
    // pixels wide would be read with skewed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, ink.w, ink.h, GL_RED, GL_UNSIGNED_BYTE,
                    scratch.data());
    const float inv = 1.0f / float(kTextureSize);
    g.uvMin = {float(ax) * inv, float(ay) * inv};
    g.uvMax = {float(ax + ink.w) * inv, float(ay + ink.h) * inv};
    g.size = {float(ink.w), float(ink.h)};
    return true;
  }

  // Rasterises a glyph, crops it to its ink and uploads that; false when the texture is full.
  bool Rasterise(TTF_Font* font, char32_t cp, Glyph& g) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
      return true;
    g.advance = float(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return true;  // a space or a glyph without ink: only its advance
    // AlphaAt takes the top byte of a 32-bit pixel as alpha, which holds only for this format.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    bool placed = true;
    if (argb) {
      SDL_LockSurface(argb);
      const Ink ink = InkOf(argb);
      if (ink.w > 0) placed = Upload(argb, ink, g);
      // SDL_ttf puts the pen at min(0, minx) of the surface and the line's top at its row 0.
      g.offset = {float(std::min(0, minx) + ink.x), float(ink.y)};
      SDL_UnlockSurface(argb);
      // A conversion makes a second surface; without one, argb is s itself and is freed once
      // below.
      if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return placed;
  }
};

GlyphAtlas::GlyphAtlas() : impl_(std::make_unique<Impl>()) {}
GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Init(const std::string& regularPath, const std::string& boldPath) {
  // Counted: every Init is matched by the Quit in the destructor.
  if (TTF_Init() != 0) {
    Log::Error("text", std::string("SDL_ttf does not start: ") + TTF_GetError());
    return false;
  }
  impl_->ttfStarted = true;
  impl_->paths[0] = regularPath;
  impl_->paths[1] = boldPath;
  // Opening the smallest bucket of both faces makes a bad path fail here instead of at the first
  // text drawn; the other sizes open when first needed.
  if (!impl_->Font(false, 0) || !impl_->Font(true, 0)) return false;

  glGenTextures(1, &impl_->texture);
  glBindTexture(GL_TEXTURE_2D, impl_->texture);
  std::vector<std::uint8_t> zero(std::size_t(kTextureSize) * kTextureSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               zero.data());
  SetLinearClampSampling();
  impl_->glyphs.reserve(1024);
  return true;
}

void GlyphAtlas::BeginFrame() {
  // Done only between frames, because emptying the atlas midway would let new glyphs overwrite
  // places already handed out for this frame.
  if (!impl_->full) return;
  Log::Warning("text", "the glyph atlas is full; it starts afresh");
  impl_->Reset();
}

int GlyphAtlas::BucketFor(float lineHeightPx) const {
  // DejaVu's line height is about 1.164 times its point size.
  const float points = lineHeightPx / 1.164f;
  // Picks the first bucket at least as large as needed, with a quarter point of tolerance. A 30 px
  // line needs 25.8 points and gets 27; a 28 px line needs 24.05 and still gets 24. Anything
  // beyond the largest bucket uses 126 and is scaled up.
  for (std::size_t i = 0; i < kBucketPoints.size(); ++i)
    if (float(kBucketPoints[i]) >= points - 0.25f) return int(i);
  return int(kBucketPoints.size()) - 1;
}

float GlyphAtlas::LineSkip(bool bold, int bucket) {
  TTF_Font* f = impl_->Font(bold, bucket);
  return f ? float(TTF_FontLineSkip(f)) : 1.0f;
}

float GlyphAtlas::Ascent(bool bold, int bucket) {
  TTF_Font* f = impl_->Font(bold, bucket);
  return f ? float(TTF_FontAscent(f)) : 0.0f;
}

const Glyph* GlyphAtlas::Find(bool bold, int bucket, char32_t cp) {
  const std::uint64_t key = Key(bold, bucket, cp);
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;
  if (impl_->full) return nullptr;
  TTF_Font* font = impl_->Font(bold, bucket);
  if (!font) return nullptr;
  char32_t drawn = cp;
  // A character the font lacks is drawn as U+FFFD, or as '?' if that is missing too, but cached
  // under the requested code point so the substitution is not repeated.
  if (!TTF_GlyphIsProvided32(font, Uint32(cp)))
    drawn = TTF_GlyphIsProvided32(font, 0xFFFD) ? 0xFFFD : U'?';
  Glyph g;
  if (!impl_->Rasterise(font, drawn, g)) {
    impl_->full = true;
    return nullptr;
  }
  // References into an unordered_map survive later insertions, so this pointer stays good until
  // the atlas is emptied.
  return &impl_->glyphs.emplace(key, g).first->second;
}

float GlyphAtlas::Kerning(bool bold, int bucket, char32_t left, char32_t right) {
  TTF_Font* f = impl_->Font(bold, bucket);
  return f ? float(TTF_GetFontKerningSizeGlyphs32(f, Uint32(left), Uint32(right))) : 0.0f;
}

unsigned GlyphAtlas::Texture() const { return impl_->texture; }
std::size_t GlyphAtlas::GlyphCount() const { return impl_->glyphs.size(); }

// The caller must ensure pos < s.size(), since the lead byte is read unchecked. Each call consumes
// at least one byte, so a loop over malformed text still ends.
char32_t GlyphAtlas::NextCodepoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0xFFFD;
  // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
  // leaving 2; the next bytes make it 0x82, then 0x20AC, the euro sign.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so the next call starts on it and a valid
    // character there is not lost.
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  return cp;
}

}  // namespace dh

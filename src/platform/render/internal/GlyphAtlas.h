#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/MathUtil.h"

namespace dh {

// One rasterised glyph in the atlas, measured in pixels of its size bucket.
struct Glyph {
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  glm::vec2 size{0.0f};    // of its bitmap (0 for a space)
  glm::vec2 offset{0.0f};  // of the bitmap's top-left from the pen and the line's top (y down)
  float advance = 0.0f;
};

// DejaVu Sans (regular and bold) through SDL_ttf, rasterised on first use into one
// single-channel texture. Text is drawn from a small set of size buckets, each about an
// eighth larger than the one below, and scaled down to the size asked for: a glyph is
// rasterised once per bucket, never per frame or per string. When the texture is full,
// it is emptied at the start of the next frame and refilled with what is drawn.
class GlyphAtlas {
 public:
  static constexpr int kTextureSize = 2048;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Needs a current GL context. False (logged) when a font or the text system is missing.
  bool Init(const std::string& regularPath, const std::string& boldPath);
  // Empties a full atlas; call before any Find of a frame.
  void BeginFrame();

  // The bucket to draw a line `lineHeightPx` high from.
  int BucketFor(float lineHeightPx) const;
  // Line height and ascent of a bucket's font, in its pixels.
  float LineSkip(bool bold, int bucket);
  float Ascent(bool bold, int bucket);
  // nullptr when the atlas is full (until the next frame) or the font is missing.
  const Glyph* Find(bool bold, int bucket, char32_t codepoint);
  // Extra space between two glyphs (negative: closer), in the bucket's pixels.
  float Kerning(bool bold, int bucket, char32_t left, char32_t right);

  unsigned Texture() const;
  std::size_t GlyphCount() const;

  // The next code point of UTF-8 text at `pos`, moving `pos` past it; U+FFFD for a
  // malformed sequence.
  static char32_t NextCodepoint(std::string_view text, std::size_t& pos);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh

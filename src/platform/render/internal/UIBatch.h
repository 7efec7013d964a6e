#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/internal/GLProgram.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/UIRect.h"

namespace dh {

class GlyphAtlas;
struct Glyph;

// A box text is laid out in, on the screen: its bottom-left corner, its own axes (unit
// vectors: a turned box has turned axes) and its size in pixels along them. A point (world
// texts) is a box of size 0.
struct TextBox {
  glm::vec2 origin{0.0f};
  glm::vec2 axisX{1.0f, 0.0f};
  glm::vec2 axisY{0.0f, 1.0f};
  glm::vec2 size{0.0f};
};

// How a text looks.
struct TextStyle {
  float lineHeightPx = 16.0f;
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  glm::vec4 color{1.0f};
  // A soft dark copy under light text keeps it readable on any background.
  bool shadow = true;
};

// The share of a picture shown (Image fill), in the picture's own 0..1 square.
struct UIFill {
  FillMethod method = FillMethod::None;
  float amount = 1.0f;
  bool reversed = false;
};

// Collects the 2D quads of a frame - rectangles, procedural pictures, glyphs, the screen
// transition - in screen pixels (origin bottom-left), and draws them in the order added in
// as few calls as possible: one per run of quads that the same shader variant draws (plain
// shapes, glyphs, the rare costly shapes and round fills, the menu's icons, the pictures
// cameras draw). Shapes are drawn as distance fields in the fragment shader, so every size
// stays sharp and nothing but the glyph atlas and the cameras' pictures is a texture.
class UIBatch {
 public:
  UIBatch() = default;
  ~UIBatch();
  UIBatch(const UIBatch&) = delete;
  UIBatch& operator=(const UIBatch&) = delete;

  // Needs a current GL context.
  bool Init();
  void Begin(int screenW, int screenH);

  // A plain rectangle (picture nullptr) or a picture, in the quad of `corners` (bottom-left,
  // bottom-right, top-right, top-left). `color` multiplies the picture's colours. A camera's
  // picture (PictureShape::CameraView) shows `viewTexture`, and nothing without one.
  void AddImage(const glm::vec2 corners[4], const glm::vec4& color, const PictureDef* picture,
                const UIFill& fill, const UIRect& clip, GlyphAtlas& atlas,
                unsigned viewTexture = 0);
  void AddText(GlyphAtlas& atlas, std::string_view text, const TextBox& box, const TextStyle& style,
               const UIRect& clip, const UIFill* fill = nullptr);
  // The whole screen in `color` except a round hole of `radiusPx` at its middle.
  void AddHole(const glm::vec4& color, float radiusPx);
  // An axis-aligned rectangle, no clip.
  void AddRect(const UIRect& rect, const glm::vec4& color);

  // Draws what was added since the last flush (blending is the caller's).
  void Flush(unsigned atlasTexture);
  // Whether the first thing added is an opaque rectangle over the whole screen (what lay
  // there before need not be drawn).
  bool StartsByCovering(int screenW, int screenH) const;
  std::size_t QuadCount() const { return quads_; }
  // Draw calls issued since Begin.
  int DrawCalls() const { return drawCalls_; }

  // Width of the longest line of a text at `style`, in pixels.
  static float MeasureWidth(GlyphAtlas& atlas, std::string_view text, const TextStyle& style);

 private:
  struct Vertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec2 local;  // in the picture's rectangle, 0..1 (shapes and fills)
    glm::vec4 color;
    glm::vec4 shape;  // kind, then the shape's parameters
    glm::vec2 size;   // of the picture's rectangle, pixels
    glm::vec3 fill;   // method, amount, reversed
    glm::vec4 clip;   // min x, min y, max x, max y
  };
  void Quad(const glm::vec2 pos[4], const glm::vec2 uv[4], const glm::vec2 local[4],
            const glm::vec4& color, const glm::vec4& shape, glm::vec2 size, const UIFill& fill,
            const UIRect& clip);
  void GlyphQuad(const Glyph& glyph, glm::vec2 pen, float scale, const TextBox& box,
                 const glm::vec4& color, glm::vec2 shift, const UIRect& clip, const UIFill& fill);
  void Glyphs(GlyphAtlas& atlas, std::string_view text, const TextBox& box, const TextStyle& style,
              glm::vec4 color, glm::vec2 shift, const UIRect& clip, const UIFill* fill);

  // Quads in a row that one variant draws, or one opaque rectangle filled by a clear.
  struct Run {
    std::size_t variant;  // kFillRun: a clear of `fill`
    std::size_t first, count;
    glm::ivec4 fill{0};  // x, y, width, height in pixels
    glm::vec4 color{0.0f};
    unsigned texture = 0;  // a camera's picture (kViewVariant); else the glyph atlas
  };
  static constexpr std::size_t kVariants = 5;
  static constexpr std::size_t kViewVariant = 4;
  static constexpr std::size_t kFillRun = kVariants;

  GLProgram programs_[kVariants];
  int screenLocs_[kVariants] = {-1, -1, -1, -1, -1};
  unsigned quadTexture_ = 0;  // the texture of the quad being added (camera pictures)
  std::vector<Run> runs_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<Vertex> vertices_;
  glm::vec2 screen_{1.0f};
  std::size_t quads_ = 0;
  int drawCalls_ = 0;
};

}  // namespace dh

#include "platform/render/internal/UIBatch.h"

#include "platform/render/internal/GLApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/render/internal/GlyphAtlas.h"
#include "platform/render/internal/Palette.h"

namespace dh {

namespace {

constexpr std::size_t kMaxQuads = 16384;  // per draw call; more are drawn in several

enum ShapeKind {
  kSolid = 0,
  kRounded = 1,
  kCircle = 2,
  kRing = 3,
  kTriangle = 4,
  kStar = 5,
  kGlyph = 6,
  kHole = 7,
  kPadlock = 8
};

const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aSize;
layout(location = 6) in vec3 aFill;
layout(location = 7) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vSize;
flat out vec3 vFill;
flat out vec4 vClip;
void main() {
  vUv = aUv; vLocal = aLocal; vColor = aColor; vShape = aShape; vSize = aSize; vFill = aFill; vClip = aClip;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Three variants by SHAPES, each drawing only what it must: a software rasteriser runs every
// branch of a shader for every pixel, so the plain shapes (most of the screen) must not pay
// for the rare ones. 0: rectangles, rounded rectangles, circles, rings, the transition's
// hole, with the straight fills; 1: glyphs, with the straight fills; 2: everything.
const char* kFragment = R"(in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vSize;
flat in vec3 vFill;
flat in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 fragColor;

float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }  // d: signed distance in pixels

#if SHAPES == 2
float Triangle(vec2 p, float r) {
  const float k = 1.7320508;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}

float Star(vec2 p, float points, float inner) {
  float an = 3.14159265 / points;
  float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
  vec2 q = length(p) * vec2(abs(sin(bn)), cos(bn));
  vec2 a = vec2(0.0, 1.0), b = vec2(sin(an), cos(an)) * inner;
  vec2 ab = b - a, aq = q - a;
  float h = clamp(dot(aq, ab) / dot(ab, ab), 0.0, 1.0);
  float d = length(aq - ab * h);
  return (ab.x * aq.y - ab.y * aq.x) < 0.0 ? -d : d;
}

float Box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// A closed padlock in the -1..1 square: a rounded body with a keyhole, and a shackle whose
// legs go down into the body.
float Padlock(vec2 p) {
  float body = Box(p - vec2(0.0, -0.3), vec2(0.74, 0.54), 0.16);
  vec2 q = p - vec2(0.0, 0.3);
  float shackle = q.y > 0.0 ? abs(length(q) - 0.42) - 0.12
                            : length(vec2(abs(q.x) - 0.42, q.y - clamp(q.y, -0.45, 0.0))) - 0.12;
  float keyhole = min(length(p - vec2(0.0, -0.22)) - 0.14, Box(p - vec2(0.0, -0.44), vec2(0.06, 0.2), 0.0));
  return max(min(body, shackle), -keyhole);
}
#endif

void main() {
  vec2 fc = gl_FragCoord.xy;
  if (fc.x < vClip.x || fc.y < vClip.y || fc.x > vClip.z || fc.y > vClip.w) discard;

  int method = int(vFill.x + 0.5);
  bool reversed = vFill.z > 0.5;
  if (method == 1) {
    if ((reversed ? 1.0 - vLocal.x : vLocal.x) > vFill.y) discard;
  } else if (method == 2) {
    if ((reversed ? 1.0 - vLocal.y : vLocal.y) > vFill.y) discard;
  }
#if SHAPES == 2
  else if (method == 3) {
    vec2 d = vLocal - 0.5;
    float t = atan(d.x, d.y) / 6.2831853;  // clockwise from twelve o'clock
    if (t < 0.0) t += 1.0;
    if ((reversed ? 1.0 - t : t) > vFill.y) discard;
  }
#endif

#if SHAPES == 1
  float cover = texture(uAtlas, vUv).r;
#else
  int kind = int(vShape.x + 0.5);
  vec2 halfSize = vSize * 0.5;
  vec2 p = vLocal * vSize - halfSize;
  float unit = max(min(halfSize.x, halfSize.y), 1.0);  // pixels per unit of the shapes' -1..1 square
  vec2 e = p / max(halfSize, vec2(1.0));
  float cover = 1.0;
  if (kind == 1) {
    float r = min(vShape.y, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    cover = Cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
  } else if (kind == 2) {
    cover = Cover((length(e) - 1.0) * unit);
  } else if (kind == 3) {
    float l = length(e);
    cover = Cover(max(l - 1.0, (1.0 - vShape.y) - l) * unit);
  } else if (kind == 7) {
    cover = Cover(vShape.y - length(p));
  }
#if SHAPES == 2
  else if (kind == 4) {
    float c = cos(vShape.y), s = sin(vShape.y);
    vec2 r = vec2(c * e.x + s * e.y, -s * e.x + c * e.y);
    cover = Cover(Triangle(r + vec2(0.0, 0.2), 0.95) * unit);
  } else if (kind == 5) {
    cover = Cover(Star(e, vShape.y, vShape.z) * unit);
  } else if (kind == 6) {
    cover = texture(uAtlas, vUv).r;
  } else if (kind == 8) {
    cover = Cover(Padlock(e) * unit);
  }
#endif
#endif
  float alpha = vColor.a * cover;
  if (alpha <= 0.002) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// The variant that draws a quad of a shape kind and fill method.
std::size_t VariantFor(int kind, FillMethod fill) {
  if (fill != FillMethod::None && fill != FillMethod::Horizontal && fill != FillMethod::Vertical)
    return 2;
  switch (kind) {
    case kSolid:
    case kRounded:
    case kCircle:
    case kRing:
    case kHole:
      return 0;
    case kGlyph:
      return 1;
    default:
      return 2;
  }
}

// A whole picture's corners in its own 0..1 square, and no atlas coordinates.
constexpr glm::vec2 kWhole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr glm::vec2 kNoUv[4] = {};

glm::vec4 ClipOf(const UIRect& r) { return {r.min.x, r.min.y, r.Max().x, r.Max().y}; }

// The top of a text's first line in its box (own pixels, y up), for a block `block` high.
float FirstLineTop(TextAlignment a, float boxHeight, float block) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
      return boxHeight;
    case TextAlignment::MiddleLeft:
    case TextAlignment::Center:
    case TextAlignment::MiddleRight:
      return boxHeight * 0.5f + block * 0.5f;
    default:
      return block;
  }
}

// 0 left, 1 centre, 2 right.
int Column(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
      return 0;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return 2;
    default:
      return 1;
  }
}

float Luminance(const glm::vec4& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

UIBatch::~UIBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UIBatch::Init() {
  for (std::size_t v = 0; v < kVariants; ++v) {
    const std::string defines = "#define SHAPES " + std::to_string(v) + "\n";
    if (!programs_[v].Build("ui", kVertex, kFragment, defines.c_str())) return false;
    programs_[v].Use();
    programs_[v].Set(programs_[v].Location("uAtlas"), 0);
    screenLocs_[v] = programs_[v].Location("uScreen");
  }

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);
  struct Attr {
    int size;
    std::size_t offset;
  };
  const Attr attrs[] = {{2, offsetof(Vertex, pos)},   {2, offsetof(Vertex, uv)},
                        {2, offsetof(Vertex, local)}, {4, offsetof(Vertex, color)},
                        {4, offsetof(Vertex, shape)}, {2, offsetof(Vertex, size)},
                        {3, offsetof(Vertex, fill)},  {4, offsetof(Vertex, clip)}};
  for (GLuint i = 0; i < sizeof attrs / sizeof attrs[0]; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(attrs[i].offset));
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (std::uint32_t q = 0; q < kMaxQuads; ++q)
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  vertices_.reserve(4096);
  runs_.reserve(256);
  return true;
}

void UIBatch::Begin(int screenW, int screenH) {
  screen_ = {float(std::max(screenW, 1)), float(std::max(screenH, 1))};
  vertices_.clear();
  runs_.clear();
  quads_ = 0;
  drawCalls_ = 0;
}

void UIBatch::Quad(const glm::vec2 pos[4], const glm::vec2 uv[4], const glm::vec2 local[4],
                   const glm::vec4& color, const glm::vec4& shape, glm::vec2 size,
                   const UIFill& fill, const UIRect& clip) {
  const glm::vec3 f(float(int(fill.method)), fill.amount, fill.reversed ? 1.0f : 0.0f);
  const glm::vec4 c = ClipOf(clip);
  const std::size_t quad = vertices_.size() / 4;
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({pos[i], uv[i], local[i], color, shape, size, f, c});
  const std::size_t variant = VariantFor(int(shape.x + 0.5f), fill.method);
  ++quads_;
  // An opaque plain rectangle standing upright is a scissored clear: a software rasteriser
  // fills that at memory speed, where blending and shading cost per pixel (a menu's
  // backdrop is a whole screen of it). Its pixels are those whose centres lie inside both
  // the rectangle and the clip, as the shader keeps them.
  const bool upright = pos[0].y == pos[1].y && pos[1].x == pos[2].x && pos[2].y == pos[3].y &&
                       pos[3].x == pos[0].x && pos[2].x > pos[0].x && pos[2].y > pos[0].y;
  if (upright && int(shape.x + 0.5f) == kSolid && color.a >= 1.0f &&
      fill.method == FillMethod::None) {
    const glm::vec2 lo = glm::ceil(glm::max(pos[0], clip.min) - 0.5f);
    const glm::vec2 hi = glm::min(glm::ceil(pos[2] - 0.5f), glm::floor(clip.Max() - 0.5f) + 1.0f);
    if (hi.x > lo.x && hi.y > lo.y)
      runs_.push_back({kFillRun, quad, 1, glm::ivec4(glm::ivec2(lo), glm::ivec2(hi - lo)), color});
    return;
  }
  if (runs_.empty() || runs_.back().variant != variant) runs_.push_back({variant, quad, 0});
  ++runs_.back().count;
}

void UIBatch::AddImage(const glm::vec2 corners[4], const glm::vec4& color,
                       const PictureDef* picture, const UIFill& fill, const UIRect& clip,
                       GlyphAtlas& atlas) {
  const glm::vec2 ex = corners[1] - corners[0], ey = corners[3] - corners[0];
  const glm::vec2 size(glm::length(ex), glm::length(ey));
  if (size.x < 0.01f || size.y < 0.01f) return;
  if (fill.method != FillMethod::None && fill.amount <= 0.0f) return;

  glm::vec4 shape(float(kSolid), 0, 0, 0);
  glm::vec4 tint = color;
  if (picture) {
    tint = color * picture->color;
    switch (picture->shape) {
      case PictureShape::None:
        tint.a = 0.0f;
        break;
      case PictureShape::Rect:
        break;
      case PictureShape::RoundedRect:
        shape = {float(kRounded), picture->cornerRadius * std::min(size.x, size.y), 0, 0};
        break;
      case PictureShape::Circle:
        shape = {float(kCircle), 0, 0, 0};
        break;
      case PictureShape::Ring:
        shape = {float(kRing), picture->ringThickness, 0, 0};
        break;
      case PictureShape::Triangle:
        shape = {float(kTriangle), glm::radians(picture->rotationDeg), 0, 0};
        break;
      case PictureShape::Star:
        shape = {float(kStar), float(std::max(picture->starPoints, 2)), picture->innerRadius, 0};
        break;
      case PictureShape::Padlock:
        shape = {float(kPadlock), 0, 0, 0};
        break;
    }
  }
  if (tint.a > 0.0f) Quad(corners, kNoUv, kWhole, tint, shape, size, fill, clip);
  if (!picture || picture->glyph.empty()) return;

  // The glyph lies centred on the shape and is cut by the same fill.
  TextBox box{corners[0], ex / size.x, ey / size.y, size};
  TextStyle style{.lineHeightPx = picture->glyphScale * size.y,
                  .alignment = TextAlignment::Center,
                  .bold = picture->glyphBold,
                  .color = color * picture->glyphColor,
                  .shadow = false};
  AddText(atlas, picture->glyph, box, style, clip, &fill);
}

void UIBatch::AddText(GlyphAtlas& atlas, std::string_view text, const TextBox& box,
                      const TextStyle& style, const UIRect& clip, const UIFill* fill) {
  if (text.empty() || style.lineHeightPx < 3.0f || style.color.a <= 0.0f) return;
  if (style.shadow && Luminance(style.color) > 0.45f) {
    const float d = std::max(1.0f, style.lineHeightPx / 18.0f);
    glm::vec4 shade = Palette::kTextShadow;
    shade.a *= style.color.a;
    Glyphs(atlas, text, box, style, shade, {d, -d}, clip, fill);
  }
  Glyphs(atlas, text, box, style, style.color, {0.0f, 0.0f}, clip, fill);
}

float UIBatch::MeasureWidth(GlyphAtlas& atlas, std::string_view text, const TextStyle& style) {
  const int bucket = atlas.BucketFor(style.lineHeightPx);
  const float scale = style.lineHeightPx / atlas.LineSkip(style.bold, bucket);
  float widest = 0.0f, width = 0.0f;
  char32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = GlyphAtlas::NextCodepoint(text, i);
    if (cp == U'\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      previous = 0;
      continue;
    }
    const Glyph* g = atlas.Find(style.bold, bucket, cp);
    if (previous) width += atlas.Kerning(style.bold, bucket, previous, cp) * scale;
    if (g) width += g->advance * scale;
    previous = cp;
  }
  return std::max(widest, width);
}

void UIBatch::Glyphs(GlyphAtlas& atlas, std::string_view text, const TextBox& box,
                     const TextStyle& style, glm::vec4 color, glm::vec2 shift, const UIRect& clip,
                     const UIFill* fill) {
  const int bucket = atlas.BucketFor(style.lineHeightPx);
  const float line = style.lineHeightPx;
  const float scale = line / atlas.LineSkip(style.bold, bucket);
  int lines = 1;
  for (char ch : text) lines += ch == '\n';
  const float block = float(lines) * line;

  const float top = FirstLineTop(style.alignment, box.size.y, block);
  const int column = Column(style.alignment);
  // Unturned text starts on whole pixels, which keeps it crisp.
  const bool upright = box.axisX == glm::vec2(1.0f, 0.0f) && box.axisY == glm::vec2(0.0f, 1.0f);
  const UIFill none{};
  const UIFill& cut = fill ? *fill : none;

  std::size_t start = 0;
  for (int row = 0; row < lines; ++row) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view lineText = text.substr(start, end - start);
    start = end + 1;

    const float width = MeasureWidth(atlas, lineText, style);
    float pen = column == 0 ? 0.0f : column == 1 ? (box.size.x - width) * 0.5f : box.size.x - width;
    float lineTop = top - float(row) * line;
    if (upright) {
      pen = std::round(box.origin.x + pen) - box.origin.x;
      lineTop = std::round(box.origin.y + lineTop) - box.origin.y;
    }
    char32_t previous = 0;
    for (std::size_t i = 0; i < lineText.size();) {
      const char32_t cp = GlyphAtlas::NextCodepoint(lineText, i);
      const Glyph* g = atlas.Find(style.bold, bucket, cp);
      if (previous) pen += atlas.Kerning(style.bold, bucket, previous, cp) * scale;
      previous = cp;
      if (!g) continue;
      if (g->size.x > 0.0f) GlyphQuad(*g, {pen, lineTop}, scale, box, color, shift, clip, cut);
      pen += g->advance * scale;
    }
  }
}

void UIBatch::GlyphQuad(const Glyph& g, glm::vec2 pen, float scale, const TextBox& box,
                        const glm::vec4& color, glm::vec2 shift, const UIRect& clip,
                        const UIFill& fill) {
  // The bitmap's corners in the box's own pixels; the pen stands on the line's top.
  const float x0 = pen.x + g.offset.x * scale, x1 = x0 + g.size.x * scale;
  const float y1 = pen.y - g.offset.y * scale, y0 = y1 - g.size.y * scale;
  const glm::vec2 own[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // The atlas holds bitmaps top row first.
  const glm::vec2 uv[4] = {{g.uvMin.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMin.y},
                           {g.uvMin.x, g.uvMin.y}};
  glm::vec2 pos[4], local[4];
  for (int k = 0; k < 4; ++k) {
    pos[k] = box.origin + box.axisX * own[k].x + box.axisY * own[k].y + shift;
    local[k] = {box.size.x > 0.0f ? own[k].x / box.size.x : 0.5f,
                box.size.y > 0.0f ? own[k].y / box.size.y : 0.5f};
  }
  Quad(pos, uv, local, color, {float(kGlyph), 0, 0, 0}, box.size, fill, clip);
}

void UIBatch::AddHole(const glm::vec4& color, float radiusPx) {
  const glm::vec2 pos[4] = {{0, 0}, {screen_.x, 0}, screen_, {0, screen_.y}};
  Quad(pos, kNoUv, kWhole, color, {float(kHole), radiusPx, 0, 0}, screen_, UIFill{},
       UIRect{{0, 0}, screen_});
}

void UIBatch::AddRect(const UIRect& r, const glm::vec4& color) {
  const glm::vec2 pos[4] = {r.min, {r.Max().x, r.min.y}, r.Max(), {r.min.x, r.Max().y}};
  Quad(pos, kNoUv, kWhole, color, {float(kSolid), 0, 0, 0}, r.size, UIFill{},
       UIRect{{0, 0}, screen_});
}

bool UIBatch::StartsByCovering(int screenW, int screenH) const {
  return !runs_.empty() && runs_[0].variant == kFillRun &&
         runs_[0].fill == glm::ivec4(0, 0, screenW, screenH);
}

void UIBatch::Flush(unsigned atlasTexture) {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (std::size_t v = 0; v < kVariants; ++v) {
    programs_[v].Use();
    programs_[v].Set(screenLocs_[v], screen_);
  }
  const std::size_t total = vertices_.size() / 4;
  std::size_t run = 0;
  for (std::size_t first = 0; first < total; first += kMaxQuads) {
    const std::size_t n = std::min(kMaxQuads, total - first);
    // Orphaning the buffer keeps the driver from waiting on the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n * 4 * sizeof(Vertex)),
                    vertices_.data() + first * 4);
    // The runs' parts in this share of the buffer, in order.
    for (; run < runs_.size(); ++run) {
      const Run& r = runs_[run];
      const std::size_t from = std::max(r.first, first),
                        to = std::min(r.first + r.count, first + n);
      if (from < to && r.variant == kFillRun) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.fill.x, r.fill.y, r.fill.z, r.fill.w);
        glClearColor(r.color.r, r.color.g, r.color.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
      } else if (from < to) {
        programs_[r.variant].Use();
        glDrawElements(GL_TRIANGLES, GLsizei((to - from) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>((from - first) * 6 * sizeof(std::uint32_t)));
        ++drawCalls_;
      }
      if (r.first + r.count > first + n) break;  // goes on in the next share
    }
  }
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
}

}  // namespace dh

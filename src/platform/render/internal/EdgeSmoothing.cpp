#include "platform/render/internal/EdgeSmoothing.h"

#include "platform/render/internal/GLApi.h"

namespace dh {

namespace {

// The neighbours are whole texels, read without filtering (a software rasteriser pays for
// every filtered read); only the blends along the edge fall between texels. Both sides of a
// branch cost the same there, so the flat areas' own pixel is chosen at the end.
const char* kFragment = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Texel(ivec2 at, ivec2 top) { return texelFetch(uScene, clamp(at, ivec2(0), top), 0).rgb; }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 top = textureSize(uScene, 0) - 1;
  vec3 m = Texel(at, top);
  float lm = Luma(m);
  float nw = Luma(Texel(at + ivec2(-1, -1), top));
  float ne = Luma(Texel(at + ivec2(1, -1), top));
  float sw = Luma(Texel(at + ivec2(-1, 1), top));
  float se = Luma(Texel(at + ivec2(1, 1), top));
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  vec3 smoothed = lb < lo || lb > hi ? a : b;
  // Flat areas (most of the screen) keep their pixel.
  fragColor = vec4(hi - lo < max(0.04, hi * 0.12) ? m : smoothed, 1.0);
}
)";

}  // namespace

EdgeSmoothing::~EdgeSmoothing() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeSmoothing::Init() {
  if (!program_.Build("edge smoothing", kFullViewportVertex, kFragment)) return false;
  program_.Use();
  program_.Set(program_.Location("uScene"), 0);
  texelLoc_ = program_.Location("uTexel");
  glGenVertexArrays(1, &vao_);
  return true;
}

// Depth test, blending and culling are still off on return.
void EdgeSmoothing::Apply(unsigned sourceTexture, int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program_.Use();
  program_.Set(texelLoc_, glm::vec2(1.0f / float(width), 1.0f / float(height)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sourceTexture);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace dh

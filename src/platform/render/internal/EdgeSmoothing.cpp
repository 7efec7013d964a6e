#include "platform/render/internal/EdgeSmoothing.h"

#include <GL/glcorearb.h>

namespace dh {

namespace {

const char* kVertex = R"(out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // one triangle over the screen
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  float lm = Luma(m);
  float nw = Luma(texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
  float ne = Luma(texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb);
  float sw = Luma(texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
  float se = Luma(texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  // Flat areas (most of the screen) keep their pixel.
  if (hi - lo < max(0.04, hi * 0.12)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace

EdgeSmoothing::~EdgeSmoothing() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeSmoothing::Init() {
  if (!program_.Build("edge smoothing", kVertex, kFragment)) return false;
  program_.Use();
  program_.Set(program_.Location("uScene"), 0);
  texelLoc_ = program_.Location("uTexel");
  glGenVertexArrays(1, &vao_);
  return true;
}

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

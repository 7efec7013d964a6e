#pragma once
#include <string>
#include <string_view>

#include "platform/core/MathUtil.h"

namespace dh {

// A vertex shader for passes that cover the viewport with one triangle drawn from three
// vertex IDs (no buffers): vUv runs 0..1 across the viewport.
inline constexpr const char* kFullViewportVertex = R"(out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A linked GLSL program of a vertex and a fragment shader. Needs a current GL context;
// a failed build logs the compiler's words and leaves an invalid program. The sources have
// no version line: the program puts the one of the GL in use (gl::kShaderPreamble) first,
// then the variant's defines.
class GLProgram {
 public:
  GLProgram() = default;
  ~GLProgram();
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  // `name` tags the log lines; `defines` (whole "#define" lines) pick a variant of the
  // sources. Returns Valid().
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             const char* defines = "");
  bool Valid() const { return id_ != 0; }
  void Use() const;
  // -1 when the program has no such (active) uniform.
  int Location(const char* uniform) const;

  void Set(int location, int value) const;
  void Set(int location, float value) const;
  void Set(int location, const glm::vec2& v) const;
  void Set(int location, const glm::vec3& v) const;
  void Set(int location, const glm::vec4& v) const;
  void Set(int location, const glm::mat4& m) const;

 private:
  unsigned id_ = 0;
};

}  // namespace dh

/*
 * Compiles, links and owns a GL program. Build compiles both stages, links them and takes over the
 * id only on success, so a failure at either step leaves id 0 and Location then answers -1.
 * Uniform setters write to whichever program is current, which is why Use has to come before Set.
 */
#include "platform/render/internal/GLProgram.h"

#include "platform/render/internal/GLApi.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace dh {

namespace {

GLuint Compile(std::string_view name, GLenum stage, const char* defines, const char* source) {
  GLuint shader = glCreateShader(stage);
  // The GL's own version line and precisions first, then the variant's defines.
  const char* parts[] = {gl::kShaderPreamble, defines, source};
  // With no lengths given, GL reads each of the three parts up to its terminating zero, so none
  // may be null.
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char info[2048] = {};
  glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
  Log::Error("renderer", std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + info);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLProgram::~GLProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GLProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      const char* defines) {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
  // Both stages are compiled before this check, so one failed build logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; it goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
    Log::Error("renderer", std::string(name) + " program does not link: " + info);
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void GLProgram::Use() const { glUseProgram(id_); }
int GLProgram::Location(const char* uniform) const {
  return id_ ? glGetUniformLocation(id_, uniform) : -1;
}
// GL silently ignores location -1, so setting a uniform the compiler dropped does nothing.
void GLProgram::Set(int l, int v) const { glUniform1i(l, v); }
void GLProgram::Set(int l, float v) const { glUniform1f(l, v); }
void GLProgram::Set(int l, const glm::vec2& v) const { glUniform2fv(l, 1, glm::value_ptr(v)); }
void GLProgram::Set(int l, const glm::vec3& v) const { glUniform3fv(l, 1, glm::value_ptr(v)); }
void GLProgram::Set(int l, const glm::vec4& v) const { glUniform4fv(l, 1, glm::value_ptr(v)); }
void GLProgram::Set(int l, const glm::mat4& m) const {
  glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace dh

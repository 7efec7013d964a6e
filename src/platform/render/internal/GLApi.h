#pragma once
// Which OpenGL the renderer speaks: desktop OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2) in a
// browser. The passes are the same code for both; what differs is collected here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

namespace dh::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
#else
inline constexpr bool kEs = false;
#endif

// The context the window asks for.
inline constexpr int kContextMajor = 3;
inline constexpr int kContextMinor = kEs ? 0 : 3;

// The lines every shader starts with; the shaders' own text has no version line. ES gives
// fragment floats and shadow samplers no default precision: the desktop's is full.
inline constexpr const char* kShaderPreamble = kEs ? "#version 300 es\n"
                                                     "precision highp float;\n"
                                                     "precision highp int;\n"
                                                     "precision highp sampler2D;\n"
                                                     "precision highp sampler2DShadow;\n"
                                                   : "#version 330 core\n";

// The renderer's name as the driver gives it. A browser hides it behind "WebKit WebGL"
// unless the page may read the real one.
std::string RendererName();

}  // namespace dh::gl

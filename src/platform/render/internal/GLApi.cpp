/*
 * Reads the renderer's name from the GL in use: in a browser through a script call that returns a
 * heap-allocated UTF-8 copy, on the desktop from glGetString. A null pointer becomes an empty
 * string.
 */
#include "platform/render/internal/GLApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace dh::gl {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(char*, PageRendererName, (), {
  var gl = GLctx;
  var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = gl ? String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)) : "";
  var size = lengthBytesUTF8(name) + 1;
  var out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});
// clang-format on

std::string RendererName() {
  char* name = PageRendererName();
  std::string result = name ? name : "";
  // The script side allocated the text with _malloc, so it is released here once copied.
  std::free(name);
  return result;
}
#else
std::string RendererName() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}
#endif

}  // namespace dh::gl

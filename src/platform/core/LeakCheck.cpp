/*
 * Opens a fixed list of system libraries in address-sanitizer builds and drops the handles, since
 * nothing here ever closes them; in other builds the function body is empty.
 */
#include "platform/core/LeakCheck.h"

#include <dlfcn.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DH_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Clang answers through __has_feature and GCC defines __SANITIZE_ADDRESS__; should both hold,
// repeating an identical define is allowed.
#define DH_LEAK_CHECKED 1
#endif

namespace dh {

void KeepSystemLibrariesLoaded() {
#ifdef DH_LEAK_CHECKED
  static const char* const kLibraries[] = {
      "libdbus-1.so.3",
      "libGLX_mesa.so.0",
      "libEGL_mesa.so.0",
      "libX11.so.6",
      "libX11-xcb.so.1",
      "libXext.so.6",
      "libXcursor.so.1",
      "libXi.so.6",
      "libXrandr.so.2",
      "libxkbcommon.so.0",
      "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
      "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
  };
  // A library that is not installed is simply skipped.
  for (const char* name : kLibraries) dlopen(name, RTLD_LAZY | RTLD_NODELETE);
#endif
}

}  // namespace dh

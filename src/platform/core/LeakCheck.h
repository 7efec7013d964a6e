#pragma once

namespace dh {

// Under LeakSanitizer, the small allocations some system libraries keep until exit are
// reported from "<unknown module>" when the library was unloaded before the check (SDL
// unloads D-Bus and the X11 libraries at quit, the GL dispatcher its vendor driver), so no
// suppression could name them. In sanitizer builds this pins those libraries in memory
// (RTLD_NODELETE), so scripts/lsan.supp can suppress them by name while leaks of ours still
// fail; in other builds it does nothing. Call it first thing in main().
void KeepSystemLibrariesLoaded();

}  // namespace dh

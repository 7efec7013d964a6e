#pragma once
#include <cstdint>

namespace dh {

// Puts every engine-wide value back to what a fresh process has: time, input, the shared
// random generator (seeded with `seed`), tweens, haptic records, the listener volume and the
// audio recorder (and no sound device), the screen size, the drawing costs (shadows, edge
// smoothing), the data-folder lock, the data-dir override and app name, the log's level and
// quietness (a live capture is scoped and stays), and the publisher SDK's state. Tests call it
// around each case, so that no result depends on the order tests run in. Never while an
// engine is running a frame.
void ResetProcessState(std::uint64_t seed = 1);

}  // namespace dh

#pragma once
#include <array>
#include <chrono>

namespace dh {

// The parts of a frame the renderer can time one by one.
enum class RenderPass {
  Prepare,      // gathering, culling, sorting and uploading what the 3D views draw
  Shadows,      // the sun's shadow map
  Meshes,       // lit opaque meshes
  Sky,          // the sky where the meshes left the picture empty
  Transparent,  // see-through meshes
  Effects,      // trails and particles
  Smoothing,    // the edge smoothing pass (or the multisample resolve)
  Overlay,      // world texts, pop-ups, canvases and transitions
  Present,      // the picture scaled into the window
  Count
};

// Wall time per pass while profiling: each mark waits for OpenGL to finish the pass (on a
// software rasteriser the work is otherwise deferred to its threads and lands elsewhere), so
// a timed frame is slower than an untimed one. Off, every call returns at once.
class PassClock {
 public:
  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  // Zeroes the times and starts the frame's clock once earlier GL work is done.
  void BeginFrame();
  // The time since the last mark goes to `pass`.
  void Mark(RenderPass pass);
  double Ms(RenderPass pass) const { return ms_[std::size_t(pass)]; }

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_ = false;
  Clock::time_point last_{};
  std::array<double, std::size_t(RenderPass::Count)> ms_{};
};

}  // namespace dh

#pragma once
#include "platform/render/internal/GLProgram.h"

namespace dh {

// Smooths the stair-stepped edges of the 3D picture in one full-screen pass (a fast
// approximate anti-aliasing that blends along the edge found in the local contrast), for
// software GL, where multisampling costs every sample in full.
class EdgeSmoothing {
 public:
  EdgeSmoothing() = default;
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Needs a current GL context.
  bool Init();
  // Draws `sourceTexture` (width x height) smoothed into the bound framebuffer.
  void Apply(unsigned sourceTexture, int width, int height);

 private:
  GLProgram program_;
  int texelLoc_ = -1;
  unsigned vao_ = 0;
};

}  // namespace dh

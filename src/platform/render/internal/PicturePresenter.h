#pragma once
#include "platform/render/internal/GLProgram.h"

namespace dh {

struct Viewport;

// Shows the game's picture in the window: the bars' colour where the game's area leaves the
// drawable uncovered, and the picture copied (same size) or scaled with bilinear filtering
// into that area. Scaling draws one textured triangle, which a software rasteriser fills
// faster than a scaled framebuffer blit.
class PicturePresenter {
 public:
  PicturePresenter() = default;
  ~PicturePresenter();
  PicturePresenter(const PicturePresenter&) = delete;
  PicturePresenter& operator=(const PicturePresenter&) = delete;

  // Needs a current GL context.
  bool Init();
  // `pictureFbo` has `texture` (width x height) as its colour; draws into the window's
  // framebuffer.
  void Show(unsigned pictureFbo, unsigned texture, int width, int height, const Viewport& output);

 private:
  GLProgram program_;
  unsigned vao_ = 0;
};

}  // namespace dh

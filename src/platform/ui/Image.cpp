#include "platform/ui/Image.h"

#include "platform/ui/Button.h"

namespace dh {

// The button and its image unlink whichever goes first, so neither keeps a freed pointer.
Image::~Image() {
  if (tintSource_ && tintSource_->target_ == this) tintSource_->target_ = nullptr;
}

glm::vec4 Image::DrawColor() const {
  return tintSource_ ? def_.color * tintSource_->CurrentTint() : def_.color;
}

}  // namespace dh

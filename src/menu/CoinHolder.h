#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Image;
class RectTransform;
}  // namespace dh

// One pooled reward icon of the menu: free while its object is off.
class CoinHolder : public dh::Component {
 public:
  dh::Image* myIMG = nullptr;

  dh::RectTransform* GetMyRect() const;
  void ChangeImageTo(dh::PictureId sprite);
  // Back to the pool.
  void DisableMe();
  bool IsFree() const;
};

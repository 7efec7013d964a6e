#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace dh

class UpgradeItemHolder;

// The upgrade tree's one buy card: opened over the node the player taps, it shows that
// node's price and value, and a buy button only on the next node to buy.
class BuyCardHolder : public dh::Component {
 public:
  // What the card shows for its node.
  enum class Look { Next, Bought, Beyond };
  // Canvas units the card keeps from the scroll view's edges.
  static constexpr float kViewportMargin = 12.0f;

  dh::Text* PriceText = nullptr;
  dh::Text* DescriptionText = nullptr;
  dh::RectTransform* rect = nullptr;
  UpgradeItemHolder* PickedItem = nullptr;
  dh::Image* TitleIcon = nullptr;
  dh::SceneObject* ButtonObject = nullptr;
  dh::SceneObject* PreviousTextObject = nullptr;
  dh::SceneObject* CheckMarkObject = nullptr;
  std::string BuyCardDescriptions01;
  std::string BuyCardDescriptions02;
  std::string BuyCardDescriptions03;
  dh::PictureId AttackIcon = dh::kNoPicture;
  dh::PictureId HealthIcon = dh::kNoPicture;
  dh::PictureId ArmorIcon = dh::kNoPicture;
  // The scroll view the card opens in: it clips what lies past its edges.
  dh::RectTransform* Viewport = nullptr;

  void OnCreate() override { sb.reserve(96); }
  // Fills the card for PickedItem.
  void SetValues();
  // Moves the card the least that puts it wholly inside the viewport (a node by the view's
  // side or end would have the card's price and close button cut off).
  void KeepInsideViewport();
  Look ShownLook() const { return look_; }

 private:
  std::string sb;
  Look look_ = Look::Next;
};

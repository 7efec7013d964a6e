#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Image;
class Text;
}  // namespace dh

class CardItemHolder;

// Shows on a buy control (a card of the offer, the reroll) whether the run's balls cover its
// price, by the same test the purchase makes: short, the control's face turns grey, its
// picture and texts dim and the price turns red. The control still takes the tap, which the
// purchase refuses with its sound.
class AffordableLook : public dh::Component {
 public:
  const CardItemHolder* card = nullptr;  // the price of the card it deals; without one, `price`
  int price = 0;
  dh::Image* face = nullptr;
  glm::vec4 faceColor{1.0f};
  glm::vec4 shortFaceColor{0.3f, 0.31f, 0.34f, 1.0f};
  std::vector<dh::Image*> dimImages;  // drawn at `dim` of their colour while short
  std::vector<dh::Text*> dimTexts;
  float dim = 0.45f;
  dh::Text* priceText = nullptr;

  void OnStart() override;
  void OnFrame() override;
  // The price it shows the test for now.
  int Price() const;
  // As drawn now (after this frame's update).
  bool ShownAffordable() const { return shown_ == 1; }

 private:
  void Apply(bool affordable);
  int shown_ = -1;  // -1 before the first frame
  std::vector<glm::vec4> imageColors_, textColors_;
  glm::vec4 priceColor_{1.0f};
};

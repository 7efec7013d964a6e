#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Image;
class Text;
}  // namespace dh

class CardData;
class WeaponController;

// One card slot of the offer panel: the dealt card's picture, text, price and level stars.
class CardItemHolder : public dh::Component {
 public:
  dh::Image* ItemIcon = nullptr;
  dh::Text* Description = nullptr;
  dh::Text* PriceText = nullptr;
  dh::Image* PriceIcon = nullptr;  // the ball beside the price, hidden while it is free
  std::shared_ptr<CardData> myCurrentCard;
  WeaponController* AttachedWeapon = nullptr;
  int myPrice = -99;
  std::vector<dh::Image*> Stars;
  glm::vec4 blackWithAlpha{0.0f, 0.0f, 0.0f, 80.0f / 255.0f};
  // Longer descriptions break onto further lines at the last space before this many
  // characters (the text renderer does not wrap); 0 keeps one line.
  int descriptionLineChars = 0;

  void SetMyData(dh::PictureId sprite, std::string_view description, int price);
  dh::PictureId GetMyIcon() const;
  // Lights the first `howManyStars` stars (clamped to the star count); the rest go dark.
  void AddStarLevel(int howManyStars);

 private:
  std::string wrapped_;  // reused for the wrapped description
};

#include "cards/CardItemHolder.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CardItemHolder::SetMyData(dh::PictureId sprite, std::string_view description, int price) {
  if (ItemIcon) ItemIcon->SetPicture(sprite);
  if (Description) Description->SetText(description);
  myPrice = price;
  if (!PriceText) return;
  if (price == 0)
    PriceText->SetText("FREE");
  else
    PriceText->SetNumber(price);
}

dh::PictureId CardItemHolder::GetMyIcon() const {
  return ItemIcon ? ItemIcon->Picture() : dh::kNoPicture;
}

void CardItemHolder::AddStarLevel(int howManyStars) {
  for (dh::Image* star : Stars) star->SetColor(blackWithAlpha);
  const int lit = std::clamp(howManyStars, 0, static_cast<int>(Stars.size()));
  for (int i = 0; i < lit; ++i) Stars[i]->SetColor(glm::vec4(1.0f));
}

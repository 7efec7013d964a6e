/*
 * Fills one card slot's widgets with picture, wrapped text, price and stars, skipping the icon,
 * text and price widgets that are not set.
 */
#include "cards/CardItemHolder.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CardItemHolder::SetMyData(dh::PictureId sprite, std::string_view description, int price) {
  if (ItemIcon) ItemIcon->SetPicture(sprite);
  if (Description) {
    wrapped_.assign(description.data(), description.size());
    // Break at the last space that keeps each line within the budget.
    const std::size_t budget = descriptionLineChars > 0 ? std::size_t(descriptionLineChars) : 0;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (std::size_t i = 0; budget > 0 && i < wrapped_.size(); ++i) {
      if (wrapped_[i] == ' ') lastSpace = i;
      // With a budget of 10, "Deals more damage now" breaks at index 10, giving "Deals more" and
      // "damage now". A word longer than the budget is never cut: its line runs on to the next
      // space.
      if (i - lineStart >= budget && lastSpace != std::string::npos && lastSpace > lineStart) {
        wrapped_[lastSpace] = '\n';
        lineStart = lastSpace + 1;
        lastSpace = std::string::npos;
      }
    }
    Description->SetText(wrapped_);
  }
  myPrice = price;
  if (PriceIcon) PriceIcon->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, price == 0 ? 0.0f : 1.0f));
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
  // All stars go dark first, so a slot dealt a lower level keeps none lit from before.
  for (dh::Image* star : Stars) star->SetColor(blackWithAlpha);
  const int lit = std::clamp(howManyStars, 0, static_cast<int>(Stars.size()));
  for (int i = 0; i < lit; ++i) Stars[i]->SetColor(glm::vec4(1.0f));
}

/*
 * Tints a buy control by whether the run can pay its price. OnStart stores the original colours,
 * OnFrame asks the run controller about the current price, and Apply repaints only when the answer
 * changes.
 */
#include "cards/AffordableLook.h"

#include "cards/CardItemHolder.h"
#include "game/GamePalette.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"

void AffordableLook::OnStart() {
  // Apply multiplies these stored colours, not the current ones; otherwise repeated dimming would
  // add up, 0.45 becoming 0.2025.
  for (const dh::Image* i : dimImages) imageColors_.push_back(i->Color());
  for (const dh::Text* t : dimTexts) textColors_.push_back(t->Color());
  if (priceText) priceColor_ = priceText->Color();
}

int AffordableLook::Price() const { return card ? card->myPrice : price; }

void AffordableLook::OnFrame() {
  const GameController* gc = GameController::Instance;
  if (!gc) return;
  const bool affordable = gc->CanAfford(Price());
  // shown_ starts at -1, which matches neither answer, so the first test always paints.
  if (shown_ == int(affordable)) return;
  shown_ = int(affordable);
  Apply(affordable);
}

void AffordableLook::Apply(bool affordable) {
  if (face) face->SetColor(affordable ? faceColor : shortFaceColor);
  const glm::vec4 k = affordable ? glm::vec4(1.0f) : glm::vec4(dim, dim, dim, 1.0f);
  for (std::size_t i = 0; i < dimImages.size() && i < imageColors_.size(); ++i)
    dimImages[i]->SetColor(imageColors_[i] * k);
  for (std::size_t i = 0; i < dimTexts.size() && i < textColors_.size(); ++i)
    dimTexts[i]->SetColor(textColors_[i] * k);
  if (priceText) priceText->SetColor(affordable ? priceColor_ : GamePalette::kShort);
}

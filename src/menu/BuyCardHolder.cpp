/*
 * Fills the buy card from the picked node and nudges it back into view. SetValues derives the
 * node's state from its index, switches the state objects by it, then writes price, icon and
 * description. KeepInsideViewport measures the card where it stands, so the card must be placed
 * first.
 */
#include "menu/BuyCardHolder.h"

#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void BuyCardHolder::SetValues() {
  UpgradeItemHolder* p = PickedItem;
  if (!p) return;
  // With currentUpgradeID at 4, node 4 is Bought, node 5 is Next and node 6 is Beyond. Without a
  // manager, node 0 counts as next.
  const int next =
      UpgradeTreeManager::Instance ? UpgradeTreeManager::Instance->currentUpgradeID + 1 : 0;
  look_ = p->index == next ? Look::Next : p->index < next ? Look::Bought : Look::Beyond;
  auto set = [](dh::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
  };
  set(CheckMarkObject, look_ == Look::Bought);
  set(ButtonObject, look_ == Look::Next);
  set(PreviousTextObject, look_ == Look::Beyond);
  if (PriceText) PriceText->SetNumber(p->myPrice);

  const std::string* description = nullptr;
  dh::PictureId icon = dh::kNoPicture;
  switch (p->myType) {
    case UpgradeTreeManager::CardType::Attack:
      icon = AttackIcon;
      description = &BuyCardDescriptions01;
      break;
    case UpgradeTreeManager::CardType::Health:
      icon = HealthIcon;
      description = &BuyCardDescriptions02;
      break;
    case UpgradeTreeManager::CardType::Armor:
      icon = ArmorIcon;
      description = &BuyCardDescriptions03;
      break;
    case UpgradeTreeManager::CardType::none:
      // Leaves before the null description would be dereferenced below.
      return;
  }
  if (TitleIcon) TitleIcon->SetPicture(icon);
  sb.assign(*description);
  sb += " +";
  sb += std::to_string(p->myValue);
  if (DescriptionText) DescriptionText->SetText(sb);
}

void BuyCardHolder::KeepInsideViewport() {
  if (!rect || !Viewport) return;
  const dh::UIRect card = rect->CanvasRect();
  const dh::UIRect view = Viewport->CanvasRect();
  glm::vec2 shift(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    // A card edge at 5 in a view starting at 0 gives 0 + 12 - 5 = 7, a move of 7 units.
    const float up = view.min[axis] + kViewportMargin - card.min[axis];
    const float down = view.Max()[axis] - kViewportMargin - card.Max()[axis];
    // Were the card larger than the view, its left and bottom edges would stay in.
    shift[axis] = up > 0.0f ? up : down < 0.0f ? down : 0.0f;
  }
  if (shift != glm::vec2(0.0f))
    rect->SetScreenPosition(rect->ScreenPosition() + shift * rect->Frame().pixelScale);
}

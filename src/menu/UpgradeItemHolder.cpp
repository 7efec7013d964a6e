/*
 * Opens the shared buy card over a tree node and sets the node's own display. The card remembers
 * its node in PickedItem; that node's rect is hidden while the card covers it and comes back
 * through ResetAfterBuyCardIsTurnedOff().
 */
#include "menu/UpgradeItemHolder.h"

#include "menu/BuyCardHolder.h"
#include "menu/MainMenuManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void UpgradeItemHolder::ShowBuyCard() {
  if (!myCard) return;
  // If the card is still open on another node, that node is shown again first; otherwise it would
  // stay hidden once PickedItem is overwritten.
  if (myCard->PickedItem && myCard->PickedItem != this)
    myCard->PickedItem->ResetAfterBuyCardIsTurnedOff();
  myCard->PickedItem = this;
  myCard->SetValues();
  if (MainMenuManager::Instance) MainMenuManager::Instance->PlayClickSFX();
  // The card lies in the scrolled content, so it scrolls with the node it covers.
  if (myCard->rect && myRect) myCard->rect->SetScreenPosition(myRect->ScreenPosition());
  // Has to follow the positioning above, which would undo its correction.
  myCard->KeepInsideViewport();
  myCard->GetObject().SetActive(true);
  if (myRect) myRect->GetObject().SetActive(false);
}

void UpgradeItemHolder::ResetAfterBuyCardIsTurnedOff() {
  if (myRect) myRect->GetObject().SetActive(true);
}

// This is the icon's rect, not myRect, which is the part hidden under the card.
dh::RectTransform* UpgradeItemHolder::GetMyRect() const {
  return Icon ? Icon->GetObject().Get<dh::RectTransform>() : nullptr;
}

void UpgradeItemHolder::ActivateWarning(bool val) {
  if (WarningObject) WarningObject->SetActive(val);
}

void UpgradeItemHolder::SetValue(int value, const std::string& txt) {
  // The number is kept even without a text to show it; a prefix of "+" and 25 would read "+25".
  myValue = value;
  if (ValueText) ValueText->SetText(txt + std::to_string(value));
}

void UpgradeItemHolder::SetIcon(dh::PictureId icon) {
  if (Icon) Icon->SetPicture(icon);
}

void UpgradeItemHolder::SetColor(glm::vec4 col) {
  if (Icon) Icon->SetColor(col);
}

void UpgradeItemHolder::SetInactiveOverlay(bool val) {
  if (InactiveOverlay) InactiveOverlay->SetActive(val);
}

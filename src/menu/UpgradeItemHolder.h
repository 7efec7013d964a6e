#pragma once
#include <string>

#include "menu/UpgradeTreeManager.h"
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace dh

class BuyCardHolder;

// One node of the upgrade tree: its kind, value and price (laid out by the tree), its icon,
// the overlay shown while it is not bought and the marker on the next node to buy.
class UpgradeItemHolder : public dh::Component {
 public:
  int myPrice = 50;
  int myValue = 25;
  UpgradeTreeManager::CardType myType = UpgradeTreeManager::CardType::none;
  dh::Text* ValueText = nullptr;
  dh::Image* Icon = nullptr;
  dh::SceneObject* InactiveOverlay = nullptr;
  dh::SceneObject* WarningObject = nullptr;
  dh::RectTransform* myRect = nullptr;
  int index = 0;
  BuyCardHolder* myCard = nullptr;

  // Bound to the node's button: opens the buy card on this node.
  void ShowBuyCard();
  void ResetAfterBuyCardIsTurnedOff();

  dh::RectTransform* GetMyRect() const;
  void SetMyIndex(int val) { index = val; }
  void ActivateWarning(bool val);
  void SetValue(int value, const std::string& txt);
  void SetIcon(dh::PictureId icon);
  void SetColor(glm::vec4 col);
  void SetInactiveOverlay(bool val);
  void SetMyBuyCard(BuyCardHolder* card) { myCard = card; }
};

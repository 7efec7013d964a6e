/*
 * Keeps no in-use flag: the object's active state is the pool's record, so switching it on takes
 * the icon and DisableMe frees it.
 */
#include "menu/CoinHolder.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

dh::RectTransform* CoinHolder::GetMyRect() const {
  return myIMG ? myIMG->Get<dh::RectTransform>() : nullptr;
}

void CoinHolder::ChangeImageTo(dh::PictureId sprite) {
  if (myIMG) myIMG->SetPicture(sprite);
}

void CoinHolder::DisableMe() { GetObject().SetActive(false); }

bool CoinHolder::IsFree() const { return !GetObject().ActiveInHierarchy(); }

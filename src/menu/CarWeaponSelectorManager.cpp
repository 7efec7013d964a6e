/*
 * Supplies the garage browser with its weapon data, read from the entries, and with the save's
 * weapon records by reference. A null entry shows zero bars and empty texts.
 */
#include "menu/CarWeaponSelectorManager.h"

#include "menu/WeaponHolderUI.h"
#include "platform/core/SceneObject.h"
#include "progress/SaveDataManager.h"

void CarWeaponSelectorManager::OnCreate() {
  objects_.clear();
  for (WeaponHolderUI* c : WeaponObjects) objects_.push_back(c ? &c->GetObject() : nullptr);
}

glm::vec3 CarWeaponSelectorManager::EntryBars(int id) const {
  const WeaponHolderUI* c = WeaponObjects[std::size_t(id)];
  // The order speed, attack, type must match Bar(), or values land on the wrong sliders.
  return c ? glm::vec3(c->speed, c->attack, c->type) : glm::vec3(0.0f);
}

const std::string& CarWeaponSelectorManager::EntryPrice(int id) const {
  // Static because the caller gets a reference, which must outlive this call.
  static const std::string kNone;
  const WeaponHolderUI* c = WeaponObjects[std::size_t(id)];
  return c ? c->price : kNone;
}

std::vector<int>& CarWeaponSelectorManager::RecordOwned() const {
  return SaveDataManager::OwnedWeaponsIDs;
}
int& CarWeaponSelectorManager::RecordSelected() const { return SaveDataManager::SelectedWeaponID; }

dh::Slider* CarWeaponSelectorManager::Bar(int i) const {
  return i == 0 ? SpeedSlider : i == 1 ? AttackSlider : TypeSlider;
}

const std::string& CarWeaponSelectorManager::EntryValue(int id, int bar) const {
  static const std::string kNone;
  const WeaponHolderUI* c = WeaponObjects[std::size_t(id)];
  // The bar index is range-checked, the id is not.
  return c && bar >= 0 && bar < 3 ? c->values[bar] : kNone;
}

/*
 * Supplies the garage browser with its car data: bar values, price and number texts from the
 * entries, and the save's owned list and selection by reference. Ids index CarsObjects unchecked,
 * so callers must stay within the list.
 */
#include "menu/CarSelectorManager.h"

#include "menu/CarHolderUI.h"
#include "platform/core/SceneObject.h"
#include "progress/SaveDataManager.h"

void CarSelectorManager::OnCreate() {
  // Null entries keep their place, so an index means the same car in both lists.
  objects_.clear();
  for (CarHolderUI* c : CarsObjects) objects_.push_back(c ? &c->GetObject() : nullptr);
}

glm::vec3 CarSelectorManager::EntryBars(int id) const {
  const CarHolderUI* c = CarsObjects[std::size_t(id)];
  return c ? glm::vec3(c->speed, c->health, c->armor) : glm::vec3(0.0f);
}

const std::string& CarSelectorManager::EntryPrice(int id) const {
  static const std::string kNone;
  const CarHolderUI* c = CarsObjects[std::size_t(id)];
  return c ? c->price : kNone;
}

std::vector<int>& CarSelectorManager::RecordOwned() const { return SaveDataManager::OwnedCarsIDs; }
int& CarSelectorManager::RecordSelected() const { return SaveDataManager::SelectedCarID; }

dh::Slider* CarSelectorManager::Bar(int i) const {
  // Same order as EntryBars: speed, health, armor.
  return i == 0 ? SpeedSlider : i == 1 ? HealthSlider : ArmorSlider;
}

const std::string& CarSelectorManager::EntryValue(int id, int bar) const {
  static const std::string kNone;
  const CarHolderUI* c = CarsObjects[std::size_t(id)];
  return c && bar >= 0 && bar < 3 ? c->values[bar] : kNone;
}

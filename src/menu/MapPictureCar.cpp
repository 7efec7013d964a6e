#include "menu/MapPictureCar.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "progress/SaveDataManager.h"

void MapPictureCar::OnStart() { Show(SaveDataManager::SelectedCarID); }

void MapPictureCar::OnFrame() {
  if (SaveDataManager::SelectedCarID != shown_) Show(SaveDataManager::SelectedCarID);
}

void MapPictureCar::Show(int carId) {
  shown_ = carId;
  for (Map& m : Maps) {
    // A selection the maps have no car for (a damaged save) shows the first, as the run does.
    const bool known = carId >= 0 && std::size_t(carId) < m.cars.size();
    for (std::size_t i = 0; i < m.cars.size(); ++i)
      if (m.cars[i]) m.cars[i]->SetActive(known ? int(i) == carId : i == 0);
    if (m.camera) m.camera->Refresh();
  }
}

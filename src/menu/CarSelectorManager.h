/*
 * Binds the shared garage browser to cars: OnCreate derives the object list from the entries, and
 * the protected overrides hand the base its texts, sliders and save records.
 */
#pragma once
#include <vector>

#include "menu/GarageBrowser.h"

class CarHolderUI;

// The garage's car browser: entries in car-ID order, the same order as the run's car list.
class CarSelectorManager : public GarageBrowser {
 public:
  std::vector<CarHolderUI*> CarsObjects;
  dh::Slider* SpeedSlider = nullptr;
  dh::Slider* HealthSlider = nullptr;
  dh::Slider* ArmorSlider = nullptr;

  void OnCreate() override;
  void SelectCar() { Select(); }
  int currentCarPrice() const { return price_; }

 protected:
  const std::vector<dh::SceneObject*>& Entries() const override { return objects_; }
  glm::vec3 EntryBars(int id) const override;
  const std::string& EntryPrice(int id) const override;
  const std::string& EntryValue(int id, int bar) const override;
  // A mutable reference, so a write through it changes the save data directly.
  std::vector<int>& RecordOwned() const override;
  int& RecordSelected() const override;
  dh::Slider* Bar(int i) const override;

 private:
  // Parallel to CarsObjects as it stood at OnCreate.
  std::vector<dh::SceneObject*> objects_;
};

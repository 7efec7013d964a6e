/*
 * Binds the shared garage browser to main weapons: the weapon entries and sliders are public
 * fields, and the protected overrides pass them to the base together with the save's weapon
 * records.
 */
#pragma once
#include <vector>

#include "menu/GarageBrowser.h"

class WeaponHolderUI;

// The garage's main-weapon browser: entries in main-weapon-ID order, as in the run's list.
class CarWeaponSelectorManager : public GarageBrowser {
 public:
  std::vector<WeaponHolderUI*> WeaponObjects;
  dh::Slider* SpeedSlider = nullptr;
  dh::Slider* AttackSlider = nullptr;
  dh::Slider* TypeSlider = nullptr;

  void OnCreate() override;
  void SelectWeapon() { Select(); }
  int currentWeaponPrice() const { return price_; }

 protected:
  const std::vector<dh::SceneObject*>& Entries() const override { return objects_; }
  glm::vec3 EntryBars(int id) const override;
  const std::string& EntryPrice(int id) const override;
  const std::string& EntryValue(int id, int bar) const override;
  std::vector<int>& RecordOwned() const override;
  // A mutable reference, so assigning through it changes the saved selection.
  int& RecordSelected() const override;
  dh::Slider* Bar(int i) const override;

 private:
  // Parallel to WeaponObjects, with null where an entry is null.
  std::vector<dh::SceneObject*> objects_;
};

/*
 * Fills the static save data that the save functions work from, saves five groups with the data
 * folder overridden to `dataDir`, then clears both. Afterwards the static data holds defaults, not
 * what it held before the call.
 */
#include "sim/LevelSave.h"

#include "platform/core/DataDir.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"

bool LevelSave::Write(const std::filesystem::path& dataDir, int level) {
  const dh::SaveStore::KeepKeys key;  // five groups, one key
  dh::DataDir::SetOverride(dataDir);
  SaveDataManager::ResetToDefaults();
  SaveDataManager::PlayerLevel = level;
  SaveDataManager::GasTanks = 10;
  SaveDataManager::GoldCoins = 0;
  SaveDataManager::UpgradeIndex = level - 2;
  SaveDataManager::TutorialCompleted = level > 1;
  SaveDataManager::OwnedCarsIDs = {0};
  SaveDataManager::OwnedWeaponsIDs = {0};
  // Kept in `ok` instead of returned at once, so a failed group, which skips the ones after it,
  // still reaches the clean-up.
  const bool ok = SaveManager::SaveSpendables() && SaveManager::SaveSelectedItems() &&
                  SaveManager::SavePrefs() && SaveManager::SaveUpgrades() &&
                  SaveManager::SaveTutorial();
  dh::DataDir::SetOverride({});
  SaveDataManager::ResetToDefaults();
  return ok;
}

#pragma once
#include <filesystem>

#include "platform/core/Component.h"
#include "platform/save/SaveStore.h"

// Moves the progress record (SaveDataManager) to and from the save root "GameData". Put it
// first in the first scene: the menu's components read the record from their own creation on.
class SaveManager : public dh::Component {
 public:
  static constexpr const char* kRoot = "GameData";

  // Start-up: takes the data folder's lock (DataFolderLock: while another game holds it, this
  // one loads the save but never writes it, and says so), removes temporary files of
  // interrupted commits, then loads the root into the record ("Loading Data") or writes the
  // record as the initial save ("Creating Initial Data"). A root that cannot be decoded, decrypted
  // or parsed, is too large or too deeply nested, or is not a regular file, is moved aside
  // (GameData.json.corrupt[.N]) before a new initial save replaces it.
  void OnCreate() override;

  // Reads the saved keys of SaveSchema's table into the record, in table order. A missing or
  // wrong-typed key, a number too large for its type or a value outside the key's range loads
  // that field's default with a warning naming the key; the other keys load normally (an
  // owned-ID list drops only its bad entries). Any status but Ok means the root could not be opened
  // and the record is untouched.
  static dh::SaveStatus LoadData();
  static dh::SaveStatus LoadData(const dh::SaveStore::Reader& reader);

  // Save groups: write the group's keys (its rows of SaveSchema's table, in their group
  // order) from the record, then commit. The game ignores the result; a failed commit has
  // already been logged and the stored save is unchanged.
  static bool SaveSpendables();
  static bool SaveSelectedItems();
  static bool SavePrefs();
  static bool SaveUpgrades();
  static bool SaveTutorial();

  // Moves the save aside the way a damaged one is (deadhaul save reset), so the next start
  // writes a fresh one. `movedTo` gets the copy's path, empty when there was no save.
  // False only when the file exists and could not be moved.
  static bool ResetSave(std::filesystem::path* movedTo = nullptr);

  // Fresh store settings for every operation: AES under the save password, a build setting
  // that DEADHAUL_SAVE_PASSWORD overrides. The password is never logged.
  static dh::SaveSettings StoreSettings();

 private:
  void CreateData();
  void CreateAllData(dh::SaveStore::Writer& writer);
};

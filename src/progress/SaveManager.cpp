#include "progress/SaveManager.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "progress/SaveDataManager.h"

using dh::Log;
using dh::SaveStatus;
using dh::SaveStore;

#ifndef DEADHAUL_DEFAULT_SAVE_PASSWORD
#define DEADHAUL_DEFAULT_SAVE_PASSWORD "rT4vK9-haul-Zq2Lm"
#endif

namespace {

constexpr std::string_view kModule = "save";
constexpr std::string_view kDefaultPassword = DEADHAUL_DEFAULT_SAVE_PASSWORD;
constexpr std::size_t kPasswordLength = 17;
static_assert(kDefaultPassword.size() == kPasswordLength, "the save password has 17 characters");

std::string SavePassword() {
  const char* env = std::getenv("DEADHAUL_SAVE_PASSWORD");
  static std::optional<std::size_t> warnedHash;
  if (!env) {
    warnedHash.reset();
    return std::string(kDefaultPassword);
  }
  std::string password = env;
  // Warn when the value changes, not at every operation; remember only a hash, and never
  // show the value or its length.
  if (password.size() == kPasswordLength) {
    warnedHash.reset();
  } else if (std::size_t hash = std::hash<std::string>{}(password); warnedHash != hash) {
    Log::Warning(kModule,
                 "DEADHAUL_SAVE_PASSWORD is not 17 characters long; using it anyway (saves "
                 "made under another password will not open)");
    warnedHash = hash;
  }
  return password;
}

// The stored root is damaged (as opposed to unreadable for the moment, e.g. no permission).
bool IsDamaged(SaveStatus status) {
  return status == SaveStatus::BadBase64 || status == SaveStatus::BadCipher ||
         status == SaveStatus::NotJson || status == SaveStatus::NotObject;
}

template <class T>
void WarnDefault(std::string_view key, const dh::SaveRead<T>& read) {
  const char* why = read.status == SaveStatus::Missing ? "is missing" : "has the wrong type";
  Log::Warning(kModule, std::string(SaveManager::kRoot) + " key \"" + std::string(key) + "\" " +
                            why + "; loading its default");
}

void LoadKey(const SaveStore::Reader& reader, std::string_view key, int& field, int fallback) {
  auto read = reader.ReadInt(key);
  if (!read) WarnDefault(key, read);
  field = read ? *read : fallback;
}

void LoadKey(const SaveStore::Reader& reader, std::string_view key, bool& field, bool fallback) {
  auto read = reader.ReadBool(key);
  if (!read) WarnDefault(key, read);
  field = read ? *read : fallback;
}

void LoadKey(const SaveStore::Reader& reader, std::string_view key, std::vector<int>& field) {
  auto read = reader.ReadIntList(key);
  if (!read) WarnDefault(key, read);
  // The record gets a fresh list object either way.
  field = read ? std::move(*read.value) : std::vector<int>{};
}

}  // namespace

dh::SaveSettings SaveManager::StoreSettings() {
  return dh::SaveSettings{.password = SavePassword(), .security = dh::SaveSecurity::Aes};
}

void SaveManager::OnCreate() {
  if (!SaveStore::RootExists(kRoot)) {
    Log::Info("Creating Initial Data");
    CreateData();
    return;
  }
  Log::Info("Loading Data");
  SaveStatus status = LoadData();
  if (status == SaveStatus::Ok) return;

  const std::string file = SaveStore::RootFile(kRoot).string();
  if (!IsDamaged(status)) {
    // Unreadable for now (permissions, I/O): keep it; the save groups refuse to replace it.
    Log::Error(kModule, "cannot load " + file + " (" + dh::Describe(status) +
                            "); playing without loading it, the file is left as it is");
    return;
  }
  std::filesystem::path kept;
  if (SaveStore::SetAside(kRoot, kept) != SaveStatus::Ok) {
    Log::Error(kModule, "cannot load " + file + " (" + dh::Describe(status) +
                            ") and cannot move it aside; it is left as it is and not saved over");
    return;
  }
  Log::Error(kModule, "cannot load " + file + ": " + dh::Describe(status) + "; kept it as " +
                          kept.string() + " and starting a new save");
  Log::Info("Creating Initial Data");
  CreateData();
}

void SaveManager::CreateData() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  CreateAllData(writer);
  writer.Commit();
}

void SaveManager::CreateAllData(SaveStore::Writer& writer) {
  writer.WriteInt("UpgradeIndex", SaveDataManager::UpgradeIndex);
  writer.WriteInt("PlayerLevel", SaveDataManager::PlayerLevel);
  writer.WriteInt("SelectedCarID", SaveDataManager::SelectedCarID);
  writer.WriteInt("SelectedWeaponID", SaveDataManager::SelectedWeaponID);
  writer.WriteIntList("OwnedCarsIDs", SaveDataManager::OwnedCarsIDs);
  writer.WriteIntList("OwnedWeaponsIDs", SaveDataManager::OwnedWeaponsIDs);
  writer.WriteInt("GoldCoins", SaveDataManager::GoldCoins);
  writer.WriteInt("GasTanks", SaveDataManager::GasTanks);
  writer.WriteBool("TutorialCompleted", SaveDataManager::TutorialCompleted);
  writer.WriteInt("Quality_ID", SaveDataManager::Quality_ID);
  writer.WriteInt("FPS_ID", SaveDataManager::FPS_ID);
  writer.WriteBool("isMusicOn", SaveDataManager::isMusicOn);
  writer.WriteBool("isSoundOn", SaveDataManager::isSoundOn);
  writer.WriteBool("isVibrationOn", SaveDataManager::isVibrationOn);
}

SaveStatus SaveManager::LoadData() {
  SaveStore::Reader reader = SaveStore::OpenReader(kRoot, StoreSettings());
  if (!reader.Ok()) return reader.Status();
  // Table order; the fallbacks are the record's first-use defaults.
  LoadKey(reader, "UpgradeIndex", SaveDataManager::UpgradeIndex, -1);
  LoadKey(reader, "PlayerLevel", SaveDataManager::PlayerLevel, 1);
  LoadKey(reader, "SelectedCarID", SaveDataManager::SelectedCarID, 0);
  LoadKey(reader, "SelectedWeaponID", SaveDataManager::SelectedWeaponID, 0);
  LoadKey(reader, "OwnedCarsIDs", SaveDataManager::OwnedCarsIDs);
  LoadKey(reader, "OwnedWeaponsIDs", SaveDataManager::OwnedWeaponsIDs);
  LoadKey(reader, "GoldCoins", SaveDataManager::GoldCoins, 0);
  LoadKey(reader, "GasTanks", SaveDataManager::GasTanks, 2);
  LoadKey(reader, "TutorialCompleted", SaveDataManager::TutorialCompleted, false);
  LoadKey(reader, "Quality_ID", SaveDataManager::Quality_ID, 1);
  LoadKey(reader, "FPS_ID", SaveDataManager::FPS_ID, 1);
  LoadKey(reader, "isMusicOn", SaveDataManager::isMusicOn, true);
  LoadKey(reader, "isSoundOn", SaveDataManager::isSoundOn, true);
  LoadKey(reader, "isVibrationOn", SaveDataManager::isVibrationOn, true);
  return SaveStatus::Ok;
}

bool SaveManager::SaveSpendables() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  writer.WriteInt("GoldCoins", SaveDataManager::GoldCoins);
  writer.WriteInt("GasTanks", SaveDataManager::GasTanks);
  writer.WriteInt("PlayerLevel", SaveDataManager::PlayerLevel);
  return writer.Commit();
}

bool SaveManager::SaveSelectedItems() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  writer.WriteInt("SelectedCarID", SaveDataManager::SelectedCarID);
  writer.WriteInt("SelectedWeaponID", SaveDataManager::SelectedWeaponID);
  writer.WriteIntList("OwnedCarsIDs", SaveDataManager::OwnedCarsIDs);
  writer.WriteIntList("OwnedWeaponsIDs", SaveDataManager::OwnedWeaponsIDs);
  return writer.Commit();
}

bool SaveManager::SavePrefs() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  writer.WriteInt("Quality_ID", SaveDataManager::Quality_ID);
  writer.WriteInt("FPS_ID", SaveDataManager::FPS_ID);
  writer.WriteBool("isMusicOn", SaveDataManager::isMusicOn);
  writer.WriteBool("isSoundOn", SaveDataManager::isSoundOn);
  writer.WriteBool("isVibrationOn", SaveDataManager::isVibrationOn);
  return writer.Commit();
}

bool SaveManager::SaveUpgrades() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  writer.WriteInt("UpgradeIndex", SaveDataManager::UpgradeIndex);
  return writer.Commit();
}

bool SaveManager::SaveTutorial() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  writer.WriteBool("TutorialCompleted", SaveDataManager::TutorialCompleted);
  return writer.Commit();
}

bool SaveManager::ResetSave(std::filesystem::path* movedTo) {
  std::filesystem::path kept;
  SaveStatus status = SaveStore::SetAside(kRoot, kept);
  if (movedTo) *movedTo = kept;
  return status == SaveStatus::Ok || status == SaveStatus::Missing;
}

#include "progress/SaveManager.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/save/DataFolderLock.h"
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

// The stored root is damaged or is not a save at all (as opposed to unreadable for the
// moment, e.g. no permission): it is moved aside so the game can start a new one.
bool IsDamaged(SaveStatus status) {
  return status == SaveStatus::BadBase64 || status == SaveStatus::BadCipher ||
         status == SaveStatus::NotJson || status == SaveStatus::NotObject ||
         status == SaveStatus::NotRegular || status == SaveStatus::TooLarge ||
         status == SaveStatus::TooComplex;
}

void WarnDefault(std::string_view key, const std::string& why) {
  Log::Warning(kModule, std::string(SaveManager::kRoot) + " key \"" + std::string(key) + "\" " +
                            why + "; loading its default");
}

template <class T>
void WarnDefault(std::string_view key, const dh::SaveRead<T>& read) {
  const char* why = read.status == SaveStatus::Missing      ? "is missing"
                    : read.status == SaveStatus::OutOfRange ? "is too large for its type"
                                                            : "has the wrong type";
  WarnDefault(key, why);
}

// The values a key may hold: [lo, hi], or only the listed ones when `allowed` is not empty.
struct Range {
  int lo = INT_MIN;
  int hi = INT_MAX;
  std::initializer_list<int> allowed = {};

  bool Holds(int v) const {
    if (allowed.size() == 0) return v >= lo && v <= hi;
    for (int a : allowed)
      if (a == v) return true;
    return false;
  }
  std::string Text() const {
    if (allowed.size() == 0) return "[" + std::to_string(lo) + ", " + std::to_string(hi) + "]";
    std::string t;
    for (int a : allowed) t += (t.empty() ? "" : ", ") + std::to_string(a);
    return "one of " + t;
  }
};

void LoadKey(const SaveStore::Reader& reader, std::string_view key, int& field, int fallback,
             const Range& range) {
  auto read = reader.ReadInt(key);
  if (!read) {
    WarnDefault(key, read);
    field = fallback;
  } else if (!range.Holds(*read)) {
    WarnDefault(key, "is " + std::to_string(*read) + ", outside " + range.Text());
    field = fallback;
  } else {
    field = *read;
  }
}

void LoadKey(const SaveStore::Reader& reader, std::string_view key, bool& field, bool fallback) {
  auto read = reader.ReadBool(key);
  if (!read) WarnDefault(key, read);
  field = read ? *read : fallback;
}

// IDs outside the range and repeated IDs are dropped, the rest kept in order.
void LoadKey(const SaveStore::Reader& reader, std::string_view key, std::vector<int>& field,
             const Range& range) {
  auto read = reader.ReadIntList(key);
  // The record gets a fresh list object either way.
  field = std::vector<int>{};
  if (!read) {
    WarnDefault(key, read);
    return;
  }
  int dropped = 0;
  for (int id : *read) {
    bool seen = false;
    for (int kept : field) seen = seen || kept == id;
    if (seen || !range.Holds(id))
      ++dropped;
    else
      field.push_back(id);
  }
  if (dropped > 0)
    Log::Warning(kModule, std::string(SaveManager::kRoot) + " key \"" + std::string(key) +
                              "\": dropped " + std::to_string(dropped) +
                              " repeated ID(s) or ID(s) outside " + range.Text());
}

}  // namespace

dh::SaveSettings SaveManager::StoreSettings() {
  return dh::SaveSettings{.password = SavePassword(), .security = dh::SaveSecurity::Aes};
}

void SaveManager::OnCreate() {
  // Asked before anything is read: a second game on the folder loads the save as it stands
  // and plays on, but never writes over the first game's progress.
  if (dh::DataFolderLock::Acquire() == dh::DataFolderLock::State::InUse) {
    const long pid = dh::DataFolderLock::Holder();
    Log::Error(kModule, "the data folder " + dh::DataDir::Path().string() +
                            " is in use by another game" +
                            (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                            ": this game plays without saving");
  } else {
    SaveStore::RemoveLeftovers(kRoot);
  }
  if (!SaveStore::RootExists(kRoot)) {
    Log::Info("Creating Initial Data");
    CreateData();
    return;
  }
  Log::Info("Loading Data");
  SaveStatus status = LoadData();
  if (status == SaveStatus::Ok) return;
  if (status == SaveStatus::Missing) {
    // Gone between the two looks, or a link to nothing: there is nothing to keep.
    Log::Info("Creating Initial Data");
    CreateData();
    return;
  }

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
  return LoadData(SaveStore::OpenReader(kRoot, StoreSettings()));
}

SaveStatus SaveManager::LoadData(const SaveStore::Reader& reader) {
  using SDM = SaveDataManager;
  if (!reader.Ok()) return reader.Status();
  const Range ids{.lo = 0, .hi = SDM::kMaxItemId};
  // Table order; the fallbacks are the record's first-use defaults.
  LoadKey(reader, "UpgradeIndex", SDM::UpgradeIndex, -1, {.lo = -1, .hi = SDM::kMaxUpgradeIndex});
  LoadKey(reader, "PlayerLevel", SDM::PlayerLevel, 1, {.lo = 1, .hi = SDM::kMaxPlayerLevel});
  LoadKey(reader, "SelectedCarID", SDM::SelectedCarID, 0, ids);
  LoadKey(reader, "SelectedWeaponID", SDM::SelectedWeaponID, 0, ids);
  LoadKey(reader, "OwnedCarsIDs", SDM::OwnedCarsIDs, ids);
  LoadKey(reader, "OwnedWeaponsIDs", SDM::OwnedWeaponsIDs, ids);
  LoadKey(reader, "GoldCoins", SDM::GoldCoins, 0, {.lo = 0});
  LoadKey(reader, "GasTanks", SDM::GasTanks, 2, {.lo = 0});
  LoadKey(reader, "TutorialCompleted", SDM::TutorialCompleted, false);
  LoadKey(reader, "Quality_ID", SDM::Quality_ID, 1, {.allowed = {0, 1, 2, 5}});
  LoadKey(reader, "FPS_ID", SDM::FPS_ID, 1, {.lo = 0, .hi = 3});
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

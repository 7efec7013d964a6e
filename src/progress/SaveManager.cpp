/*
 * Moves the progress record's static fields to and from one encrypted save root, driven by
 * SaveSchema's table instead of code for each field. At start-up OnCreate takes the folder lock,
 * then either loads the root through a reader or writes the record as the first save. Later saves
 * go through CommitGroup, which writes one group's keys and commits once. Load and Write both
 * switch on a row's type, so another row of an existing type needs no change here.
 */
#include "progress/SaveManager.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/save/DataFolderLock.h"
#include "progress/SaveSchema.h"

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
// A build setting of another length stops the build, while a wrong length in the environment
// variable only warns.
static_assert(kDefaultPassword.size() == kPasswordLength, "the save password has 17 characters");

// The environment variable wins whenever it is set, even if empty or of the wrong length; the
// build setting serves only when it is unset.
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
    // Forgetting the hash lets the same wrong-length value warn again if it comes back later.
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
  // Missing is not in this list, so OnCreate has to deal with it before asking here.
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
  // A plain string cannot match this template's SaveRead parameter, so the call goes to the string
  // overload above and does not recurse.
  WarnDefault(key, why);
}

// Follows SaveRange::Holds: a non-empty list takes precedence over the bounds. Bounds 0 and 999
// give "[0, 999]"; a list of 1 and 2 gives "one of 1, 2".
std::string RangeText(const SaveRange& range) {
  if (range.allowed.empty())
    return "[" + std::to_string(range.lo) + ", " + std::to_string(range.hi) + "]";
  std::string t;
  for (int a : range.allowed) t += (t.empty() ? "" : ", ") + std::to_string(a);
  return "one of " + t;
}

// A value outside the range is replaced by the default, not clamped to the nearest bound:
// PlayerLevel 1000001 loads as 1, not as 1000000.
void LoadKey(const SaveStore::Reader& reader, std::string_view key, int& field, int fallback,
             const SaveRange& range) {
  auto read = reader.ReadInt(key);
  if (!read) {
    WarnDefault(key, read);
    field = fallback;
  } else if (!range.Holds(*read)) {
    WarnDefault(key, "is " + std::to_string(*read) + ", outside " + RangeText(range));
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
             const SaveRange& range) {
  auto read = reader.ReadIntList(key);
  // The record gets a fresh list object either way.
  field = std::vector<int>{};
  // The field is already empty here, which is the default of a list.
  if (!read) {
    WarnDefault(key, read);
    return;
  }
  int dropped = 0;
  for (int id : *read) {
    // Compares with the IDs kept so far, so the first of a repeated ID survives. With the range 0
    // to 999, {3, 3, 1200, 5} loads as {3, 5} and one warning reports 2 dropped.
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
                              " repeated ID(s) or ID(s) outside " + RangeText(range));
}

void Load(const SaveStore::Reader& reader, const SaveField& f) {
  // The switch must match the accessor to the type: a SaveMember sets only the pointer of its own
  // type, and the other two are null.
  switch (f.member.Type()) {
    case SaveType::Int:
      LoadKey(reader, f.name, f.member.Int(), f.fallback, f.range);
      break;
    case SaveType::Bool:
      LoadKey(reader, f.name, f.member.Bool(), f.fallback != 0);
      break;
    case SaveType::IntList:
      LoadKey(reader, f.name, f.member.IntList(), f.range);
      break;
  }
}

// Values go out as the record holds them; the ranges are applied only when loading.
void Write(SaveStore::Writer& writer, const SaveField& f) {
  switch (f.member.Type()) {
    case SaveType::Int:
      writer.WriteInt(f.name, f.member.Int());
      break;
    case SaveType::Bool:
      writer.WriteBool(f.name, f.member.Bool());
      break;
    case SaveType::IntList:
      writer.WriteIntList(f.name, f.member.IntList());
      break;
  }
}

// A save group: its keys from the record, in the group's order, then one commit.
bool CommitGroup(SaveGroup group) {
  SaveStore::Writer writer =
      SaveStore::OpenWriter(SaveManager::kRoot, SaveManager::StoreSettings());
  // The order is groupOrder, not the table's: SaveSpendables writes GoldCoins, GasTanks and then
  // PlayerLevel, although PlayerLevel's row comes first.
  SaveSchema::ForEachInGroup(group, [&writer](const SaveField& f) { Write(writer, f); });
  return writer.Commit();
}

}  // namespace

// The environment is read again at each call, so a changed password takes effect from the next
// operation.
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
    // Skipped while another game holds the folder, because the temporary files may belong to a
    // commit it still has under way.
    SaveStore::RemoveLeftovers(kRoot);
  }
  if (!SaveStore::RootExists(kRoot)) {
    Log::Info("Creating Initial Data");
    // Writes whatever the record holds, which at process start is the table's defaults.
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
  // The move has to succeed before anything is written, since the new save takes the same place
  // and would replace the only copy.
  if (SaveStore::SetAside(kRoot, kept) != SaveStatus::Ok) {
    Log::Error(kModule, "cannot load " + file + " (" + dh::Describe(status) +
                            ") and cannot move it aside; it is left as it is and not saved over");
    return;
  }
  Log::Error(kModule, "cannot load " + file + ": " + dh::Describe(status) + "; kept it as " +
                          kept.string() + " and starting a new save");
  Log::Info("Creating Initial Data");
  // The failed load left the record untouched, so the new save starts from the values it already
  // had.
  CreateData();
}

void SaveManager::CreateData() {
  SaveStore::Writer writer = SaveStore::OpenWriter(kRoot, StoreSettings());
  CreateAllData(writer);
  // The result is not looked at: play goes on from the record in memory either way.
  writer.Commit();
}

void SaveManager::CreateAllData(SaveStore::Writer& writer) {
  // Goes through the table from top to bottom, ignoring groupOrder, and commits all groups
  // together in CreateData.
  for (const SaveField& f : SaveSchema::kFields)
    if (f.group != SaveGroup::None) Write(writer, f);
}

SaveStatus SaveManager::LoadData() {
  return LoadData(SaveStore::OpenReader(kRoot, StoreSettings()));
}

SaveStatus SaveManager::LoadData(const SaveStore::Reader& reader) {
  // Tested before the first field is touched, so a root that does not open cannot leave the record
  // half loaded. Past this point the result is Ok even if keys fell back to defaults.
  if (!reader.Ok()) return reader.Status();
  for (const SaveField& f : SaveSchema::kFields)
    if (f.group != SaveGroup::None) Load(reader, f);
  return SaveStatus::Ok;
}

// Each call commits its own group only. A change that spans groups needs one call for each: paying
// coins for a car touches GoldCoins in SaveSpendables and OwnedCarsIDs in SaveSelectedItems.
bool SaveManager::SaveSpendables() { return CommitGroup(SaveGroup::SaveSpendables); }
bool SaveManager::SaveSelectedItems() { return CommitGroup(SaveGroup::SaveSelectedItems); }
bool SaveManager::SavePrefs() { return CommitGroup(SaveGroup::SavePrefs); }
bool SaveManager::SaveUpgrades() { return CommitGroup(SaveGroup::SaveUpgrades); }
bool SaveManager::SaveTutorial() { return CommitGroup(SaveGroup::SaveTutorial); }

// Only the stored file moves; the record in memory keeps its values, so a later group save in the
// same process would write from them.
bool SaveManager::ResetSave(std::filesystem::path* movedTo) {
  std::filesystem::path kept;
  SaveStatus status = SaveStore::SetAside(kRoot, kept);
  if (movedTo) *movedTo = kept;
  return status == SaveStatus::Ok || status == SaveStatus::Missing;
}

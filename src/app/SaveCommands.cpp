/*
 * Carries out the `deadhaul save` subcommands on the save file of SaveManager::kRoot.
 * RunSaveCommand picks a helper by name and passes on its exit code: 0 for done, 1 for a command
 * that failed, 2 for an unknown name. Results go to standard output and failures to standard
 * error.
 */
#include "app/SaveCommands.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/DataDir.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveManager.h"
#include "sim/LevelSave.h"

using dh::SaveStatus;
using dh::SaveStore;

namespace {

int ShowSave() {
  const std::string file = SaveStore::RootFile(SaveManager::kRoot).string();
  std::string json;
  SaveStatus status =
      SaveStore::DecodeRoot(SaveManager::kRoot, SaveManager::StoreSettings(), json, 2);
  // A missing save gets its own message; the other failures share one that describes the status.
  if (status == SaveStatus::Missing) {
    std::fprintf(stderr, "deadhaul: no save at %s\n", file.c_str());
    return 1;
  }
  if (status != SaveStatus::Ok) {
    std::fprintf(stderr, "deadhaul: cannot show %s: %s\n", file.c_str(), dh::Describe(status));
    return 1;
  }
  std::printf("%s\n", json.c_str());
  return 0;
}

int ResetSave() {
  const std::string file = SaveStore::RootFile(SaveManager::kRoot).string();
  std::filesystem::path movedTo;
  if (!SaveManager::ResetSave(&movedTo)) {
    std::fprintf(stderr, "deadhaul: cannot move %s aside\n", file.c_str());
    return 1;
  }
  // Having nothing to move counts as success with movedTo left empty, so a repeated reset still
  // returns 0.
  if (movedTo.empty())
    std::printf("no save at %s; nothing to reset\n", file.c_str());
  else
    std::printf("moved %s to %s; the next start writes a new save\n", file.c_str(),
                movedTo.c_str());
  return 0;
}

// Never over a save: a player's progress is not replaced by a made-up one.
int WriteLevelSave(int level) {
  // The level is not checked here; the validator in ParseCommandLine has already limited it to 1
  // to kMaxSimLevel.
  const std::string file = SaveStore::RootFile(SaveManager::kRoot).string();
  if (SaveStore::RootExists(SaveManager::kRoot)) {
    std::fprintf(stderr, "deadhaul: there is a save at %s already; 'save reset' moves it aside\n",
                 file.c_str());
    return 1;
  }
  if (!LevelSave::Write(dh::DataDir::Path(), level)) {
    std::fprintf(stderr, "deadhaul: cannot write a save at %s\n", file.c_str());
    return 1;
  }
  std::printf("wrote a save at level %d to %s\n", level, file.c_str());
  return 0;
}

}  // namespace

// The names must match those the ParseCommandLine callbacks store. `level` is read only for
// "level".
int RunSaveCommand(const std::string& sub, int level) {
  if (sub == "path") {
    std::printf("%s\n", SaveStore::RootFile(SaveManager::kRoot).c_str());
    return 0;
  }
  if (sub == "show") return ShowSave();
  if (sub == "reset") return ResetSave();
  if (sub == "level") return WriteLevelSave(level);
  std::fprintf(stderr, "deadhaul: unknown save command \"%s\" (path, show, reset or level)\n",
               sub.c_str());
  return 2;
}

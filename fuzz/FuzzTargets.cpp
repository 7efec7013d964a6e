/*
 * Feeds arbitrary bytes to the save store, the save record and the content loaders, and aborts
 * when a promise they must keep is broken. The save targets enter at different depths: SaveFile
 * takes the input as the file on disk, SaveRoot as text already decoded, and SaveCommit as text it
 * first encodes into a valid file, then loads and commits again. Content replaces one file in a
 * private copy of the game's data and runs the loaders over it. The save record is static, so the
 * targets that load it reset it first.
 */
#include "FuzzTargets.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameSettingIds.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "scenes/ContentError.h"
#include "scenes/GuideContentLoader.h"
#include "scenes/MenuContentLoader.h"
#include "scenes/RunContentLoader.h"

namespace fs = std::filesystem;
using dh::SaveStore;

namespace fuzz {
namespace {

// Aborting, rather than returning an error, is what makes libFuzzer report the input and keep it.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

// One scratch folder per process, removed at exit.
const fs::path& Scratch() {
  static const fs::path dir = [] {
    // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/deadhaul-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) Broken("no scratch folder");
    dh::Log::SetQuiet(true);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return fs::path(pattern);
  }();
  return dir;
}

// Truncating matters because the same path is written for input after input: a short one must not
// keep the tail of a longer one.
void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each key is read as all three types, whatever it holds, so type mismatches are exercised too.
// The results are dropped: the reads only have to survive.
void ReadEveryKey(const SaveStore::Reader& r) {
  for (const char* key :
       {"UpgradeIndex", "PlayerLevel", "GoldCoins", "OwnedCarsIDs", "isMusicOn"}) {
    r.ReadInt(key);
    r.ReadBool(key);
    r.ReadIntList(key);
  }
}

// The bounds a loaded record must keep whatever the save said. UpgradeIndex may be -1, while the
// item IDs start at 0.
void CheckRecord() {
  using SDM = SaveDataManager;
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  if (!in(SDM::PlayerLevel, 1, SDM::kMaxPlayerLevel)) Broken("PlayerLevel");
  if (SDM::GoldCoins < 0 || SDM::GasTanks < 0) Broken("balance below 0");
  if (!in(SDM::UpgradeIndex, -1, SDM::kMaxUpgradeIndex)) Broken("UpgradeIndex");
  if (!in(SDM::SelectedCarID, 0, SDM::kMaxItemId) || !in(SDM::SelectedWeaponID, 0, SDM::kMaxItemId))
    Broken("selected ID");
  if (!in(SDM::FPS_ID, 0, GameSettingIds::kFpsIdCount - 1)) Broken("FPS_ID");
  if (std::find(std::begin(GameSettingIds::kQualityIds), std::end(GameSettingIds::kQualityIds),
                SDM::Quality_ID) == std::end(GameSettingIds::kQualityIds))
    Broken("Quality_ID");
  for (const std::vector<int>* list : {&SDM::OwnedCarsIDs, &SDM::OwnedWeaponsIDs})
    for (std::size_t i = 0; i < list->size(); ++i) {
      // Each ID is checked for range, then against those before it: in {3, 5, 3} the repeat shows
      // at i = 2, j = 0. An empty list passes.
      if (!in((*list)[i], 0, SDM::kMaxItemId)) Broken("owned ID");
      for (std::size_t j = 0; j < i; ++j)
        if ((*list)[j] == (*list)[i]) Broken("repeated owned ID");
    }
}

// One save group committed: the promise of a commit, checked on the file itself.
void CommitAndCheck(bool (*group)(), const char* name) {
  const fs::path file = SaveStore::RootFile(SaveManager::kRoot);
  // The whole file is kept, because a refused commit must leave every byte as it was. If there is
  // no save yet, this is empty and must still read as empty after a refusal.
  const std::string before = ReadFile(file);
  const bool committed = group();
  if (!committed) {
    if (ReadFile(file) != before) Broken(name);
    return;
  }
  // A commit that reports success must leave a file that opens under the store's own settings.
  if (!SaveStore::OpenReader(SaveManager::kRoot, SaveManager::StoreSettings()).Ok())
    Broken("a commit wrote a save the loader refuses");
}

// The groups share one save file, so each commit works on what the one before it left.
void CommitEveryGroup() {
  CommitAndCheck(SaveManager::SaveSpendables, "a refused SaveSpendables changed the save");
  CommitAndCheck(SaveManager::SaveSelectedItems, "a refused SaveSelectedItems changed the save");
  CommitAndCheck(SaveManager::SavePrefs, "a refused SavePrefs changed the save");
  CommitAndCheck(SaveManager::SaveUpgrades, "a refused SaveUpgrades changed the save");
  CommitAndCheck(SaveManager::SaveTutorial, "a refused SaveTutorial changed the save");
}

// The first seven keep their numbers, so the kept inputs still pick the file they were made for.
const char* const kContentFiles[] = {"cars.json",      "weapons.json",  "maps.json", "zombies.json",
                                     "run.json",       "upgrades.json", "menu.json", "decor.json",
                                     "effects.json",   "guide.json",    "hud.json",  "puzzle.json",
                                     "zombie_rig.json"};

}  // namespace

int SaveFile(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    // The override comes first, so that the folder created is the one inside the scratch folder.
    dh::DataDir::SetOverride(Scratch() / "save-file");
    fs::create_directories(SaveStore::Folder());
    return true;
  }();
  (void)ready;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteFile(SaveStore::RootFile(SaveManager::kRoot), bytes);
  // The same bytes are tried under the store's settings and again with no security, so that plain
  // text can reach the parser without having to pass decryption.
  for (const dh::SaveSettings& settings :
       {SaveManager::StoreSettings(),
        dh::SaveSettings{.password = "", .security = dh::SaveSecurity::None}}) {
    std::string json;
    SaveStore::DecodeRoot(SaveManager::kRoot, settings, json, 2);
    // The reader is used without asking Ok(), so reading keys must also hold up when the file did
    // not open.
    ReadEveryKey(SaveStore::OpenReader(SaveManager::kRoot, settings));
  }
  return 0;
}

int SaveRoot(const std::uint8_t* data, std::size_t size) {
  // Set here because this target never calls Scratch(), which silences the log for the others.
  static const bool quiet = (dh::Log::SetQuiet(true), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SaveStore::Reader reader = SaveStore::ReadText(text);
  ReadEveryKey(reader);
  // Without the reset, values from the previous input could remain and a failure would not repeat
  // from its input alone.
  SaveDataManager::ResetToDefaults();
  SaveManager::LoadData(reader);
  // Nothing asks whether the text parsed, so unreadable input must leave a record within bounds
  // too.
  CheckRecord();
  return 0;
}

int SaveCommit(const std::uint8_t* data, std::size_t size) {
  dh::DataDir::SetOverride(Scratch() / "save-commit");
  static const bool ready = (fs::create_directories(SaveStore::Folder()), true);
  (void)ready;
  std::string file;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Encoding has to succeed for any text, even an empty one. It lets mutated text get past
  // decryption, which random bytes would rarely do.
  if (!SaveStore::EncodeText(text, SaveManager::StoreSettings(), file)) Broken("encryption");
  WriteFile(SaveStore::RootFile(SaveManager::kRoot), file);
  using SDM = SaveDataManager;
  SDM::ResetToDefaults();
  SaveManager::LoadData();
  // The first round commits over whatever the input left in the file, readable or not; each group
  // must either refuse and change nothing or write a save that loads.
  CommitEveryGroup();
  // The longest values the record can hold grow the file the most.
  SDM::GoldCoins = SDM::GasTanks = INT_MAX;
  SDM::PlayerLevel = SDM::kMaxPlayerLevel;
  SDM::UpgradeIndex = SDM::kMaxUpgradeIndex;
  SDM::OwnedCarsIDs.clear();
  // Every ID from 0 to kMaxItemId once: the longest list that has neither a repeat nor an ID out
  // of range.
  for (int id = 0; id <= SDM::kMaxItemId; ++id) SDM::OwnedCarsIDs.push_back(id);
  SDM::OwnedWeaponsIDs = SDM::OwnedCarsIDs;
  CommitEveryGroup();
  return 0;
}

// The first byte picks the file and the rest becomes its contents. With 13 names, byte 15 gives 15
// % 13 = 2, maps.json; an input of one byte makes the file empty.
int Content(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    fs::path d = Scratch() / "content";
    fs::create_directories(d);
    // The loaders read this copy, made once per process, so the game's own data files are never
    // overwritten.
    for (const auto& e : fs::directory_iterator(RunContentLoader::DefaultDirectory()))
      if (e.path().extension() == ".json") fs::copy_file(e.path(), d / e.path().filename());
    return d;
  }();
  if (size == 0) return 0;
  constexpr std::size_t kFileCount = sizeof kContentFiles / sizeof kContentFiles[0];
  const char* file = kContentFiles[data[0] % kFileCount];
  const fs::path path = dir / file;
  // A name missing from the copied data is skipped, so no input adds a file that later inputs
  // would see.
  if (!fs::exists(path)) return 0;
  const std::string original = ReadFile(path);
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    // A ContentError from one loader skips those after it. Any other exception leaves the
    // function, and libFuzzer reports it as a crash.
    RunContentLoader::Load(dir.string());
    MenuContentLoader::Load(dir.string());
    GuideContentLoader::Load(dir.string());
  } catch (const ContentError&) {
    // The expected answer to bad content.
  }
  // Putting the original back keeps inputs independent: each load sees one altered file among
  // unaltered ones.
  WriteFile(path, original);
  return 0;
}

}  // namespace fuzz

#pragma once
#include <string>

#include "scenes/RunContent.h"

class ContentNode;

// Reads and checks content/cars.json, weapons.json, maps.json, zombies.json, run.json,
// upgrades.json and the files of the run scene's layout and decoration.
// Any missing file, wrong type or list too short for the rules throws ContentError naming
// the file and the field.
class RunContentLoader {
 public:
  // The content folder of the source tree, or $DEADHAUL_CONTENT_DIR when set.
  static std::string DefaultDirectory();
  static RunContent Load(const std::string& directory);
  // What the run looks like, for pictures of it outside the run: cars.json, weapons.json,
  // maps.json with decor.json, and run.json; the rest of the content stays at its defaults
  // and the run's rules are not checked.
  static RunContent LoadLooks(const std::string& directory);
  // A content file read and parsed with the same checks as the run's own files.
  static nlohmann::ordered_json ReadJsonFile(const std::string& directory, const std::string& name);
  // The primitives listed under `key` of `parent` (at least `min`), checked like every model.
  static std::vector<RunContent::Part> Parts(const ContentNode& parent, const char* key,
                                             std::size_t min);

  // What the pools and lists must hold for the rules of a run with this content.
  struct Needs {
    int largestWave;       // ordinary zombies of the biggest wave
    int largestRideGroup;  // ordinary zombies of the biggest ride group
    int largestRideBombs;  // bombs of one ride group
    int miniBossesAndChubby;
    int bosses;
    int spawnPoints;
  };
  static Needs ComputeNeeds(const RunContent& content);
  // Checks the sizes against ComputeNeeds; throws ContentError.
  static void CheckNeeds(const RunContent& content);

  // Values each inside its range that together leave a run without an end (it would stop only
  // at a time cap): the card offer off the canvas or too small for its cards, a weapon on the
  // car that cannot reach the zombies attacking it, a level-1 zombie past
  // ZombieTunables::kMaxLevelOneHp.
  // Throws ContentError.
  static void CheckFinishable(const RunContent& content);
};

#pragma once
#include <string>

#include "scenes/RunContent.h"

class ContentNode;

// Reads and checks content/cars.json, weapons.json, maps.json, zombies.json, run.json and
// upgrades.json and puzzle.json.
// Any missing file, wrong type or list too short for the rules throws ContentError naming
// the file and the field.
class RunContentLoader {
 public:
  // The content folder of the source tree, or $DEADHAUL_CONTENT_DIR when set.
  static std::string DefaultDirectory();
  static RunContent Load(const std::string& directory);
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
};

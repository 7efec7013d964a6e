/*
 * Fills GuideContent from the guide's JSON: Load fetches the file and passes it to Read, which
 * does the checking. The sections for the mount guide, the tapping hand and the locked tabs are
 * all required. Slots are described by three parallel lists, so their lengths are compared once
 * all three are in.
 */
#include "scenes/GuideContentLoader.h"

#include "scenes/ContentNode.h"
#include "scenes/RunContentLoader.h"
#include "scenes/TunableReader.h"

namespace {

constexpr const char* kFile = "guide.json";

std::vector<glm::vec2> ReadPlaces(const ContentNode& n, const char* key) {
  std::vector<glm::vec2> places;
  ContentNode list = n.Array(key, 1);
  for (std::size_t i = 0; i < list.Size(); ++i) {
    // The entries are bare pairs without keys, and ContentNode reads vectors by key only, so the
    // raw value is tested here. The length is checked before the elements are touched.
    const nlohmann::ordered_json& v = list[i].Raw();
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      n.Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected [x, y]");
    places.push_back({v[0].get<float>(), v[1].get<float>()});
  }
  return places;
}

// Serves both the slot icons and the items. Glyph and colour are required in each entry, so the
// white default of Look is not relied on.
std::vector<GuideContent::Look> ReadLooks(const ContentNode& n, const char* key) {
  std::vector<GuideContent::Look> looks;
  ContentNode list = n.Array(key, 1);
  for (std::size_t i = 0; i < list.Size(); ++i)
    looks.push_back({list[i].String("glyph"), list[i].Vec3("color")});
  return looks;
}

}  // namespace

GuideContent GuideContentLoader::Load(const std::string& directory) {
  return Read(RunContentLoader::ReadJsonFile(directory, kFile));
}

GuideContent GuideContentLoader::Read(const nlohmann::ordered_json& json) {
  GuideContent g;
  ContentNode root(json, kFile);
  ContentNode mount = root.Object("mountGuide");
  // The question marks set the slot count. With 3 marks, 3 icons and 2 weapons the error names
  // mountGuide.weapons; when both other lists differ, icons is named.
  g.questionMarks = ReadPlaces(mount, "questionMarks");
  g.icons = ReadLooks(mount, "icons");
  g.weapons = ReadPlaces(mount, "weapons");
  // Slot i is question mark i, icon i and weapon i: a list of another length leaves a slot
  // half made.
  if (g.icons.size() != g.questionMarks.size() || g.weapons.size() != g.questionMarks.size())
    mount.Fail(g.icons.size() != g.questionMarks.size() ? "icons" : "weapons",
               "the slot lists must have the same length (" +
                   std::to_string(g.questionMarks.size()) + " question marks, " +
                   std::to_string(g.icons.size()) + " icons, " + std::to_string(g.weapons.size()) +
                   " weapons)");
  // Needs at least one entry, but its length is not tied to the number of slots.
  g.items = ReadLooks(mount, "items");
  g.caption = mount.String("caption");
  ContentNode tap = root.Object("tapHand");
  g.tapFrames = tap.IntIn("frames", 1, 60);
  tunable::Read(tap, g.tapHand);
  ContentNode locked = root.Object("lockedTabs");
  g.lockedBeforeFirstRun = locked.String("beforeFirstRun");
  g.lockedAtLevelTwo = locked.String("atLevelTwo");
  return g;
}

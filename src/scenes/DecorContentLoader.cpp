/*
 * Turns the decoration JSON into DecorContent. Each entry of "maps" is matched by name to a map of
 * the run content, which must therefore be read first. Its turning props, lamps and circles are
 * then read with that map at hand, because each one's segment index is checked against the map's
 * segments. The first wrong value throws, so a partly filled result is not returned.
 */
#include "scenes/DecorContentLoader.h"

#include <string>

#include "scenes/ContentNode.h"
#include "scenes/RunContentLoader.h"
#include "scenes/TunableReader.h"

namespace {

constexpr const char* kFile = "decor.json";
// CircleArrange shows four groups at most.
constexpr std::size_t kMaxGroups = 4;

std::size_t ReadSegment(const ContentNode& n, const RunContent::Map& map) {
  // A map of 3 segments takes 0 to 2; one without segments gives the range [0, -1], which refuses
  // every index.
  return std::size_t(n.IntIn("segment", 0, int(map.segments.size()) - 1));
}

DecorContent::Turning ReadTurning(const ContentNode& n, const RunContent::Map& map) {
  DecorContent::Turning t;
  t.segment = ReadSegment(n, map);
  t.position = n.Vec3("position");
  t.base = RunContentLoader::Parts(n, "base", 0);
  t.pivot = n.Vec3("pivot", glm::vec3(0.0f));
  t.parts = RunContentLoader::Parts(n, "parts", 1);
  const bool constant = n.Has("rotationDirection");
  const bool perAxis = n.Has("srot");
  // Equal means both or neither were given; exactly one must be there.
  if (constant == perAxis)
    n.Fail("rotationDirection", "give either rotationDirection or srot (per-axis speeds)");
  t.perAxis = perAxis;
  if (constant) tunable::Read(n, t.constant);
  if (perAxis) {
    ContentNode axes = n.Object("srot");
    const char* names[] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
      // The key's presence turns an axis on, not its value, so a speed of 0 still counts as on.
      // With only "y": 30 given, axisOn is false, true, false and the speeds are 50, 30, 50.
      t.axisOn[a] = axes.Has(names[a]);
      if (t.axisOn[a]) t.axisSpeed[a] = axes.Float(names[a]);
    }
    // Catches an empty srot, or one whose keys are all something other than x, y and z.
    if (!t.axisOn[0] && !t.axisOn[1] && !t.axisOn[2]) axes.Fail("", "no axis turns");
  }
  return t;
}

DecorContent::Lamp ReadLamp(const ContentNode& n, const RunContent::Map& map) {
  DecorContent::Lamp l;
  l.segment = ReadSegment(n, map);
  l.position = n.Vec3("position");
  l.parts = RunContentLoader::Parts(n, "parts", 1);
  // Without a "light" object the light's position, colour and range keep their zero defaults.
  l.hasLight = n.Has("light");
  if (l.hasLight) {
    ContentNode light = n.Object("light");
    l.lightPosition = light.Vec3("position");
    l.color = light.Vec3("color");
    l.range = light.FloatAbove("range", 0.0f);
  }
  if (n.Has("flicker")) {
    ContentNode f = n.Object("flicker");
    // The check below relates two fields, so it has to wait until both are read. Equal intensities
    // pass; a minimum of 2 with a maximum of 1 does not.
    tunable::Read(f, l.flicker);
    if (l.flicker.minIntensity < 0.0f || l.flicker.maxIntensity < l.flicker.minIntensity)
      f.Fail("maxIntensity", "the range must run from 0 or more upwards");
  }
  return l;
}

DecorContent::Circle ReadCircle(const ContentNode& n, const RunContent::Map& map) {
  DecorContent::Circle c;
  c.segment = ReadSegment(n, map);
  c.center = n.Vec3("center");
  // The ring settings sit directly in the circle's own object, not in a nested one.
  tunable::Read(n, c.rings);
  // Read before the groups because it caps their counts: with 12 points, a group of 13 is refused.
  c.points = n.IntIn("points", 1, 500);
  ContentNode groups = n.Array("groups", 1);
  // Array alone would let up to kMaxListSize groups through.
  if (groups.Size() > kMaxGroups) n.Fail("groups", "at most four groups are shown");
  for (std::size_t i = 0; i < groups.Size(); ++i) {
    ContentNode g = groups[i];
    // The i-th member of a group stands on the i-th point.
    DecorContent::Circle::Group group;
    group.count = g.IntIn("count", 1, c.points);
    group.parts = RunContentLoader::Parts(g, "parts", 1);
    c.groups.push_back(std::move(group));
  }
  return c;
}

// The name must match exactly, and the first match wins. Fail does not return, so no value is
// needed after it.
std::size_t FindMap(const ContentNode& n, const RunContent& content) {
  const std::string name = n.String("map");
  for (std::size_t i = 0; i < content.maps.size(); ++i)
    if (content.maps[i].name == name) return i;
  n.Fail("map", "no map named \"" + name + "\" in maps.json");
}

template <class T, class Reader>
void ReadList(const ContentNode& n, const char* key, const RunContent::Map& map,
              std::vector<T>& out, Reader read) {
  // A missing list means no decorations of this sort, while a key that holds something else than a
  // list fails.
  if (!n.Has(key)) return;
  ContentNode list = n.Array(key);
  for (std::size_t i = 0; i < list.Size(); ++i) out.push_back(read(list[i], map));
}

}  // namespace

DecorContent DecorContentLoader::Read(const nlohmann::ordered_json& json,
                                      const RunContent& content) {
  DecorContent d;
  ContentNode root(json, kFile);
  ContentNode maps = root.Array("maps");
  for (std::size_t i = 0; i < maps.Size(); ++i) {
    ContentNode n = maps[i];
    DecorContent::MapDecor m;
    m.map = FindMap(n, content);
    const RunContent::Map& map = content.maps[m.map];
    ReadList(n, "turning", map, m.turning, ReadTurning);
    ReadList(n, "lamps", map, m.lamps, ReadLamp);
    ReadList(n, "circles", map, m.circles, ReadCircle);
    d.maps.push_back(std::move(m));
  }
  if (root.Has("lowFuelPulse")) {
    // The key's presence is the switch; without it the pulse stays off.
    d.lowFuelPulse.on = true;
    tunable::Read(root.Object("lowFuelPulse"), static_cast<PulsingGlowTunables&>(d.lowFuelPulse));
  }
  return d;
}

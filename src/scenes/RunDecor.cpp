/*
 * Hangs moving decoration on road segments that are already built, and fits the cameras to the
 * screen. BuildRunDecor goes through the decor content map by map, finds each segment by its index
 * in RunBuild::maps, and builds props, lamps and circles as children of that segment. The maps
 * must therefore be built first. The components take their settings by assigning the content's
 * tunables to their base class. FitRunCameras is a separate step for when both cameras exist.
 */
#include "scenes/RunDecor.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "presentation/CamResize.h"
#include "presentation/FlickerLightWasteland.h"
#include "presentation/PerspectiveCameraResize.h"
#include "presentation/PulsingGlowEffect.h"
#include "presentation/Rotator.h"
#include "presentation/SimpleRotateWasteland.h"
#include "run/GameController.h"
#include "run/MapOffsetHolder.h"
#include "scenes/BuildHelpers.h"
#include "scenes/DecorContent.h"
#include "scenes/RunBuild.h"
#include "zombies/CircleArrange.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

void MakeParts(Scene& s, SceneObject& parent, const std::vector<DecorContent::Part>& parts) {
  for (const DecorContent::Part& p : parts) MakePart(s, parent, p, 0);
}

// The base parts stay still under the prop, while the turning parts hang from a head placed at the
// pivot. The rotating component sits on the head, so the parts turn about the pivot and not about
// the prop's own origin.
void BuildTurning(Scene& s, SceneObject& segment, const DecorContent::Turning& t) {
  SceneObject& prop = MakeEmpty(s, "TurningProp", &segment, t.position);
  MakeParts(s, prop, t.base);
  SceneObject& head = MakeEmpty(s, "Head", &prop, t.pivot);
  MakeParts(s, head, t.parts);
  if (!t.perAxis) {
    // The cast assigns only the tunables base, leaving the component's other state as its
    // constructor set it.
    static_cast<RotatorTunables&>(head.Add<Rotator>()) = t.constant;
    return;
  }
  auto& r = head.Add<SimpleRotateWasteland>();
  r.srotX = t.axisOn[0];
  r.srotY = t.axisOn[1];
  r.srotZ = t.axisOn[2];
  r.srotXSpeed = t.axisSpeed.x;
  r.srotYSpeed = t.axisSpeed.y;
  r.srotZSpeed = t.axisSpeed.z;
}

void BuildLamp(Scene& s, SceneObject& segment, const DecorContent::Lamp& l) {
  SceneObject& lamp = MakeEmpty(s, "FlickerLamp", &segment, l.position);
  MakeParts(s, lamp, l.parts);
  auto& flicker = lamp.Add<FlickerLightWasteland>();
  static_cast<FlickerTunables&>(flicker) = l.flicker;
  // A lamp without a light still flickers its parts' component; lightAsset then keeps its default.
  if (!l.hasLight) return;
  SceneObject& bulb = MakeEmpty(s, "Bulb", &lamp, l.lightPosition);
  flicker.lightAsset = &bulb.Add<dh::Light>(dh::LightDef{.type = dh::LightType::Point,
                                                         .color = Rgba(l.color),
                                                         .intensity = l.flicker.minIntensity,
                                                         .range = l.range});
}

void BuildCircle(Scene& s, SceneObject& segment, const DecorContent::Circle& c,
                 dh::Component* host) {
  SceneObject& root = MakeEmpty(s, "CircleArrange", &segment, c.center);
  auto& arrange = root.Add<CircleArrange>();
  arrange.routineHost = host;
  static_cast<CircleArrangeTunables&>(arrange) = c.rings;
  // Every point starts at the centre; the first one's place is the rings' centre.
  for (int i = 0; i < c.points; ++i)
    arrange.points.push_back(&MakeEmpty(s, "Point", &root, glm::vec3(0.0f)));
  std::vector<SceneObject*>* groups[] = {&arrange.Wave1, &arrange.Wave2, &arrange.Wave3,
                                         &arrange.Wave4};
  // Group g fills list g, and groups past the fourth are ignored. Two groups, for example, fill
  // Wave1 and Wave2 and leave Wave3 and Wave4 empty.
  for (std::size_t g = 0; g < c.groups.size() && g < 4; ++g) {
    const std::string name = "Group" + std::to_string(g + 1);
    for (int i = 0; i < c.groups[g].count; ++i) {
      SceneObject& member = MakeEmpty(s, name.c_str(), &root, glm::vec3(0.0f));
      MakeParts(s, member, c.groups[g].parts);
      member.SetActive(false);
      groups[g]->push_back(&member);
    }
  }
}

}  // namespace

void FitRunCameras(RunBuild& b) {
  if (b.cam) b.cam->GetObject().Add<PerspectiveCameraResize>().fovAt1080p = b.content->cameraFov;
  if (!b.puzzleCam) return;
  if (dh::Camera* board = b.puzzleCam->Get<dh::Camera>()) {
    auto& fit = b.puzzleCam->Add<CamResize>();
    fit.myCam = board;
    // The size the board camera has at this moment becomes the 1080p reference, so it must be
    // final before this call.
    fit.orthographicSizeAt1080p = board->OrthographicSize();
  }
}

void BuildRunDecor(Scene& s, RunBuild& b) {
  if (const DecorContent* decor = b.content->decor.get()) {
    for (const DecorContent::MapDecor& m : decor->maps) {
      // Decor for a map that was not built is skipped: with three maps, only indices 0 to 2 are
      // used.
      if (m.map >= b.maps.size()) continue;
      const std::vector<MapOffsetHolder*>& segments = b.maps[m.map].parts;
      // The index must be below the map's segment count; parts holds the segments in content
      // order.
      auto segment = [&](std::size_t i) -> SceneObject& { return segments[i]->GetObject(); };
      for (const DecorContent::Turning& t : m.turning) BuildTurning(s, segment(t.segment), t);
      for (const DecorContent::Lamp& l : m.lamps) BuildLamp(s, segment(l.segment), l);
      // The run controller outlives every segment: the rings' timers run on it.
      for (const DecorContent::Circle& c : m.circles) BuildCircle(s, segment(c.segment), c, b.gc);
    }
    const DecorContent::Pulse& p = decor->lowFuelPulse;
    if (p.on && b.noFuel) {
      static_cast<PulsingGlowTunables&>(b.noFuel->Add<PulsingGlowEffect>()) = p;
    }
  }
}

/*
 * Builds small 3D sets far from the menu and points cameras at them that draw into library
 * pictures instead of the screen. Each picture builder places a root at its own spot, hangs the
 * run's models under it, and adds a camera whose culling mask admits only the set's layer. The
 * showrooms and the car's side view first measure their models with Bounds, because the camera
 * distance follows from the size. Layers are shared between sets, so the spacing of the origins
 * matters as much as the masks. The light comes separately, from BuildPictureSun.
 */
#include "scenes/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameLayers.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/Rotator.h"
#include "scenes/BuildCar.h"
#include "scenes/BuildHelpers.h"
#include "scenes/DecorContent.h"
#include "scenes/RunWeaponParts.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace menupictures {

namespace {

// Where the pictures' worlds lie: far below the menu and apart from each other, so that no
// camera's view reaches another's.
constexpr glm::vec3 kMapsOrigin{0.0f, -1000.0f, 0.0f};
// Map i stands at x = 1000 * i, so map 2 is at 2000. All maps share one layer, so this gap, well
// beyond the map camera's far clip of 260, is what keeps a neighbour out of the picture.
constexpr float kMapsApart = 1000.0f;
constexpr glm::vec3 kCarShowroom{0.0f, -3000.0f, 0.0f};
// Both showrooms use the same layer and their cameras look along x, towards this neighbour, so the
// 200 units must stay larger than the reach of the far clip worked out in BuildShowroom.
constexpr glm::vec3 kWeaponShowroom{200.0f, -3000.0f, 0.0f};
constexpr glm::vec3 kCarSide{400.0f, -3000.0f, 0.0f};
// The map's camera, from the car's start: above and behind it, turned a little off the
// road so that its edge and the fields beside it show.
constexpr glm::vec3 kMapCamera{-13.0f, 12.0f, -9.0f};
constexpr glm::vec3 kMapCameraEuler{27.0f, 68.0f, 0.0f};
constexpr float kMapFov = 50.0f;
// The showroom: a slow turn seen from slightly above.
constexpr float kTurnDegreesPerSecond = 36.0f;
constexpr float kShowroomPitch = 16.0f;
constexpr float kShowroomFov = 30.0f;
const glm::vec4 kShowroomBack{0.09f, 0.1f, 0.13f, 1.0f};

// The name becomes the library key, for example "menu.view.map.0", so each view needs a name of
// its own.
dh::PictureId ViewPicture(const std::string& name, float corner) {
  return dh::PictureLibrary::Register(
      "menu.view." + name,
      dh::PictureDef{.shape = dh::PictureShape::CameraView, .cornerRadius = corner});
}

// The box around a set of parts (their extents, turned or not), grown by `more`.
struct Bounds {
  // Starts inside out, so the first Add sets both corners; until then lo.x exceeds hi.x, which is
  // what Empty tests.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void Add(glm::vec3 centre, glm::vec3 half) {
    lo = glm::min(lo, centre - half);
    hi = glm::max(hi, centre + half);
  }
  // An unturned 2 x 1 x 1 part adds halves of 1, 0.5 and 0.5. Once turned it adds about 1.22 on
  // each axis, which can overstate the box but never cuts the part off.
  void Add(const std::vector<RunContent::Part>& parts) {
    // A turned part reaches at most its half diagonal from its centre.
    for (const RunContent::Part& p : parts)
      Add(p.position,
          p.euler == glm::vec3(0.0f) ? p.size * 0.5f : glm::vec3(glm::length(p.size) * 0.5f));
  }
  bool Empty() const { return lo.x > hi.x; }
  glm::vec3 Centre() const { return (lo + hi) * 0.5f; }
  // The radius the turntable sweeps about its upright axis.
  float Sweep() const {
    // Only x and z count, since the turn is about y: a box 6 wide and 8 deep sweeps a radius of 5.
    // This holds only for a model centred on the axis, which BuildShowroom sees to.
    const glm::vec3 h = (hi - lo) * 0.5f;
    return std::sqrt(h.x * h.x + h.z * h.z);
  }
};

// The obstacle hangs under its segment, so its position counts from the segment's start. Whether
// it is explosive decides the object's name here; the look comes from ObstacleLook.
void AddObstacle(Scene& s, SceneObject& segment, const RunContent::Obstacle& o, int layer) {
  SceneObject& obj = MakeEmpty(s, o.explosive ? "Barrel" : "Crate", &segment, o.position, layer);
  obj.Add<dh::MeshRenderer>(ObstacleLook(o));
}

// Decor names its segment by index, so `segments` must hold them in the order they were laid. An
// index past the end is skipped.
void AddDecor(Scene& s, const std::vector<SceneObject*>& segments, const DecorContent::MapDecor& d,
              int layer) {
  auto parts = [&](SceneObject& parent, const std::vector<RunContent::Part>& list) {
    for (const RunContent::Part& p : list) MakePart(s, parent, p, layer);
  };
  for (const DecorContent::Turning& t : d.turning) {
    if (t.segment >= segments.size()) continue;
    SceneObject& prop = MakeEmpty(s, "TurningProp", segments[t.segment], t.position, layer);
    parts(prop, t.base);
    // The head is a child at the pivot, so its parts are placed from there while the base parts
    // are placed from the prop. No Rotator is added: the map picture is drawn once.
    parts(MakeEmpty(s, "Head", &prop, t.pivot, layer), t.parts);
  }
  for (const DecorContent::Lamp& l : d.lamps) {
    if (l.segment >= segments.size()) continue;
    parts(MakeEmpty(s, "Lamp", segments[l.segment], l.position, layer), l.parts);
  }
}

// Builds a car's or weapon's look under `model` (on the showroom's layer) and returns its
// bounds in the model's space.
Bounds CarLook(Scene& s, SceneObject& model, const RunContent::Car& car) {
  BuildCarLook(s, model, car, GameLayers::kShowroom);
  Bounds b;
  b.Add(car.body);
  // A wheel counts as a cube with its radius as half side, which is generous across its width but
  // needs no axis.
  for (const RunContent::Wheel& w : car.wheels) b.Add(w.position, glm::vec3(w.radius));
  return b;
}

Bounds WeaponLook(Scene& s, SceneObject& model, const RunContent::Weapon& w) {
  for (const RunContent::Part& p : w.model) MakePart(s, model, p, GameLayers::kShowroom);
  Bounds b;
  b.Add(w.model);
  return b;
}

// The turntable and its camera; `look` builds entry i's model and gives its bounds.
template <class Look>
Showroom BuildShowroom(Scene& s, const char* name, glm::vec3 place, float aspect,
                       const std::vector<MenuContent::GarageEntry>& entries, Look look) {
  const int layer = GameLayers::kShowroom;
  Showroom room;
  room.picture = ViewPicture(name, 0.12f);
  SceneObject& root = MakeEmpty(s, name, nullptr, place, layer);
  SceneObject& table = MakeEmpty(s, "Turntable", &root, {}, layer);
  table.GetTransform().SetLocalRotation(dh::Euler(0.0f, -35.0f, 0.0f));
  // The Rotator sits on the table, so one component turns whichever model is switched on.
  table.Add<Rotator>().rotationDirection = {0.0f, kTurnDegreesPerSecond, 0.0f};

  // A small starting sweep keeps the camera distance above zero even when no model is added.
  float sweep = 0.1f;
  float height = 0.0f;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SceneObject& model = MakeEmpty(s, entries[i].name.c_str(), &table, {}, layer);
    SceneObject& body = MakeEmpty(s, "Look", &model, {}, layer);
    const Bounds b = look(body, i);
    if (b.Empty()) continue;
    // Centred over the turntable's axis, standing on its disc.
    const glm::vec3 c = b.Centre();
    // The shift goes on the inner object, so the disc, a child of the outer one, stays on the
    // axis. Bounds of -1..3 in x and a lowest point of -0.3 move the look by -1 in x and up by
    // 0.3.
    body.GetTransform().SetLocalPosition({-c.x, -b.lo.y, -c.z});
    SceneObject& disc = MakeEmpty(s, "Platform", &model, {0.0f, -0.06f, 0.0f}, layer);
    disc.Add<dh::MeshRenderer>(
        dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Cylinder,
                            .material = Mat(entries[i].color),
                            .size = {b.Sweep() * 1.9f, 0.05f, b.Sweep() * 1.9f}});
    // The widest and the tallest model may be different ones; together they give a single camera
    // placement that suits all entries.
    sweep = std::max(sweep, b.Sweep());
    height = std::max(height, b.hi.y - b.lo.y);
    model.SetActive(false);
    room.models.push_back(&model);
  }

  // Far enough back that the widest model's sweep fits across the picture and its height,
  // with the near and far side of the sweep seen from above, fits from top to bottom.
  const float halfFov = glm::radians(kShowroomFov * 0.5f);
  // The field of view is vertical, so the sideways half angle follows from the aspect: 15 degrees
  // at an aspect of 2 becomes about 28.
  const float halfWide = std::atan(std::tan(halfFov) * aspect);
  // Sine rather than tangent, because the view's edges touch the swept circle at its sides, nearer
  // to the camera than its centre.
  const float across = sweep * 1.1f / std::sin(halfWide);
  const float upright =
      (height * 0.5f + std::sin(glm::radians(kShowroomPitch)) * sweep) * 1.15f / std::tan(halfFov);
  // With sweep 2, height 1 and aspect 1, `across` is about 8.5 and `upright` about 4.5, so the
  // width decides.
  const float distance = std::max(across, upright);
  const float radius = std::max(sweep, height);
  const glm::quat turn = dh::Euler(kShowroomPitch, 90.0f, 0.0f);
  // Models stand at the showroom's floor, so the aim is a little below the middle of the tallest
  // one.
  const glm::vec3 aim = place + glm::vec3(0.0f, height * 0.45f, 0.0f);
  // The camera hangs under the root, not the turntable, or it would turn along with the models.
  SceneObject& cam = MakeEmpty(s, "ShowroomCamera", &root, {}, layer);
  cam.GetTransform().SetPositionAndRotation(aim - (turn * glm::vec3(0.0f, 0.0f, 1.0f)) * distance,
                                            turn);
  // The clip planes hug the models: distance 8.5 and radius 2 give about 4.5 and 12.5. The lower
  // limit keeps the near plane positive when the camera stands close.
  room.camera =
      &cam.Add<dh::Camera>(dh::CameraDef{.fieldOfView = kShowroomFov,
                                         .nearClip = std::max(0.05f, distance - radius * 2.0f),
                                         .farClip = distance + radius * 2.0f,
                                         .cullingMask = dh::Layers::Bit(layer),
                                         .clearColor = kShowroomBack,
                                         .sky = false,
                                         .targetPicture = room.picture,
                                         .aspect = aspect,
                                         .shadows = false});
  return room;
}

}  // namespace

std::vector<MapPicture> BuildMapPictures(Scene& s, const MenuContent& c) {
  if (!c.looks) return {};
  const RunContent& run = *c.looks;
  const int layer = GameLayers::kMapPicture;
  std::vector<MapPicture> out;
  // Stops at the shorter list, because the same index reads the run's map and the menu's sky for
  // it.
  for (std::size_t i = 0; i < run.maps.size() && i < c.maps.size(); ++i) {
    const RunContent::Map& map = run.maps[i];
    const glm::vec3 origin = kMapsOrigin + glm::vec3(kMapsApart * float(i), 0.0f, 0.0f);
    SceneObject& root = MakeEmpty(s, (map.name + " picture").c_str(), nullptr, origin, layer);
    // Laid as the run lays it: from two segments behind the car's start.
    float x = map.segments.size() > 1 ? -(map.segments[0].length + map.segments[1].length) : 0.0f;
    std::vector<SceneObject*> segments;
    // With lengths 40, 50 and 30 the segments start at -90, -50 and 0, so the third begins where
    // the car stands. A map with a single segment starts at 0.
    for (const RunContent::Segment& seg : map.segments) {
      SceneObject& segment = MakeEmpty(s, "Segment", &root, {x, 0.0f, 0.0f}, layer);
      // Parts are placed by their centre, hence half the length. The ground lies 0.01 below the
      // road and is equally thick, so the two top faces do not coincide.
      MakeEmpty(s, "Ground", &segment, {seg.length * 0.5f, -0.01f, 0.0f}, layer)
          .Add<dh::MeshRenderer>(
              dh::MeshRendererDef{.material = Mat(seg.color), .size = {seg.length, 0.02f, 60.0f}});
      MakeEmpty(s, "Road", &segment, {seg.length * 0.5f, 0.0f, 0.0f}, layer)
          .Add<dh::MeshRenderer>(dh::MeshRendererDef{.material = Mat(map.roadColor),
                                                     .size = {seg.length, 0.02f, map.roadWidth}});
      for (const RunContent::Part& p : seg.props) MakePart(s, segment, p, layer);
      for (const RunContent::Obstacle& o : seg.obstacles) AddObstacle(s, segment, o, layer);
      segments.push_back(&segment);
      x += seg.length;
    }
    // Added only after the loop, when each segment that decor may refer to exists.
    if (run.decor)
      for (const DecorContent::MapDecor& d : run.decor->maps)
        if (d.map == i) AddDecor(s, segments, d, layer);
    // Every car, for the one the next run takes (MapPictureCar switches them).
    MapPicture m;
    for (const RunContent::Car& look : run.cars) {
      SceneObject& car = MakeEmpty(s, "Car", &root, {}, layer);
      BuildCarLook(s, car, look, layer);
      // The list is still empty only for the first car, so that one stays on; this must come
      // before the push below.
      car.SetActive(m.cars.empty());
      m.cars.push_back(&car);
    }

    SceneObject& cam = MakeEmpty(s, "MapCamera", &root, kMapCamera, layer);
    cam.GetTransform().SetLocalRotation(dh::Euler(kMapCameraEuler));
    m.picture = ViewPicture("map." + std::to_string(i), 0.06f);
    m.camera = &cam.Add<dh::Camera>(dh::CameraDef{.fieldOfView = kMapFov,
                                                  .farClip = 260.0f,
                                                  .cullingMask = dh::Layers::Bit(layer),
                                                  .clearColor = Rgba(c.maps[i].sky),
                                                  .targetPicture = m.picture,
                                                  .aspect = 1.0f,
                                                  .drawOnce = true});
    out.push_back(m);
  }
  return out;
}

// Entry i shows car i. MenuContentLoader refuses lists of different lengths; for content built
// another way, an entry without a car gets empty bounds.
Showroom BuildCarShowroom(Scene& s, const MenuContent& c, float aspect) {
  if (!c.looks) return {};
  const RunContent& run = *c.looks;
  return BuildShowroom(s, "CarShowroom", kCarShowroom, aspect, c.cars,
                       [&](SceneObject& model, std::size_t i) {
                         return i < run.cars.size() ? CarLook(s, model, run.cars[i]) : Bounds{};
                       });
}

Showroom BuildWeaponShowroom(Scene& s, const MenuContent& c, float aspect) {
  if (!c.looks) return {};
  const RunContent& run = *c.looks;
  return BuildShowroom(
      s, "WeaponShowroom", kWeaponShowroom, aspect, c.weapons,
      [&](SceneObject& model, std::size_t i) {
        return i < run.mainWeapons.size() ? WeaponLook(s, model, run.mainWeapons[i]) : Bounds{};
      });
}

dh::PictureId BuildCarSidePicture(Scene& s, const MenuContent& c, float aspect,
                                  glm::vec4 background) {
  const int layer = GameLayers::kMapPicture;
  // Registered before the checks, so the caller gets a valid id even when there is no car and no
  // camera will draw into it.
  const dh::PictureId picture = ViewPicture("car.side", 0.1f);
  if (!c.looks || c.looks->cars.empty()) return picture;
  const RunContent& run = *c.looks;
  SceneObject& root = MakeEmpty(s, "CarSide", nullptr, kCarSide, layer);
  const RunContent::Car& car = run.cars.front();
  BuildCarLook(s, root, car, layer);
  Bounds b;
  b.Add(car.body);
  for (const RunContent::Wheel& w : car.wheels) b.Add(w.position, glm::vec3(w.radius));
  if (b.Empty()) return picture;
  // From its left, the side the sun lights, and from above enough that the sunlit roof and
  // bonnet show; far enough back that it fits both ways (its near side, closer than its
  // centre, a little larger).
  const glm::vec3 half = (b.hi - b.lo) * 0.5f;
  const float halfFov = glm::radians(kShowroomFov * 0.5f);
  // The car does not turn, so its half extents serve directly; 0.35 is about the sine of the 20
  // degree tilt, which brings the depth into the height. For halves 2, 0.7 and 1 at an aspect of
  // 2.17, width asks for 3.6 and height for 4.2; the height wins, and the near side adds 0.6,
  // giving 4.8.
  const float distance = std::max(half.x * 1.05f / (std::tan(halfFov) * aspect),
                                  (half.y + half.z * 0.35f) * 1.08f / std::tan(halfFov)) +
                         half.z * 0.6f;
  const glm::quat turn = dh::Euler(20.0f, 0.0f, 0.0f);
  const glm::vec3 aim = kCarSide + b.Centre();
  SceneObject& cam = MakeEmpty(s, "CarSideCamera", &root, {}, layer);
  cam.GetTransform().SetPositionAndRotation(aim - (turn * glm::vec3(0.0f, 0.0f, 1.0f)) * distance,
                                            turn);
  cam.Add<dh::Camera>(dh::CameraDef{.fieldOfView = kShowroomFov,
                                    .nearClip = std::max(0.05f, distance - half.z * 3.0f),
                                    .farClip = distance + half.z * 3.0f,
                                    .cullingMask = dh::Layers::Bit(layer),
                                    .clearColor = background,
                                    .sky = false,
                                    .targetPicture = picture,
                                    .aspect = aspect,
                                    .drawOnce = true});
  return picture;
}

// The builders above add no light themselves, so this is called once beside them. It takes the
// run's sun angle and intensity, so models are lit as in the run.
void BuildPictureSun(Scene& s, const MenuContent& c) {
  if (!c.looks) return;
  SceneObject& sun = s.CreateObject("PictureSun");
  sun.GetTransform().SetRotation(dh::Euler(c.looks->sunEuler));
  sun.Add<dh::Light>(dh::LightDef{.intensity = c.looks->sunIntensity});
}

}  // namespace menupictures

/*
 * Builds the ball-drop puzzle: its manager, the board with walls, bucket, gate layouts and arm,
 * its own camera, and the balls. BuildPuzzleBoard comes first, since it creates the manager that
 * the layouts and the arm register with; BuildPuzzleBalls then fills the pool, and WirePuzzle
 * copies the finished pointers to the run controller. The RunBuild carries those pointers from one
 * step to the next. Everything drawn sits on one layer, which the puzzle camera shows and the main
 * camera is told to skip.
 */
#include "scenes/BuildPuzzle.h"

#include <string>

#include "game/GamePalette.h"
#include "game/GameTags.h"
#include "puzzle/BallHolder.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/MapMultipliersHolder.h"
#include "puzzle/Multiplier.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"

#include "game/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/WorldText.h"

using dh::Scene;
using dh::SceneObject;

namespace scenebuild {
namespace {

// The pieces must share this layer: the puzzle camera's mask holds nothing else, so a piece on
// another layer would vanish from the board.
constexpr int kLayer = GameManager::kBoardLayer;
constexpr float kWall = 0.5f;  // wall and floor thickness
// Used for both the trigger and the plate, so what the player sees matches what a ball touches.
constexpr float kGateHeight = 0.6f;
constexpr float kBallScale = 0.4f;  // the scale gate-made balls grow to

// Unlit, so the board's colours do not change with the run's sun. An alpha below 1 is used for the
// gate plates and the bucket.
dh::Material Flat(glm::vec3 c, float a = 1.0f) {
  dh::Material m;
  m.color = glm::vec4(c, a);
  m.unlit = true;
  return m;
}

SceneObject& Block(Scene& s, const char* name, SceneObject& parent, glm::vec3 pos, glm::vec3 size,
                   glm::vec3 color, bool solid) {
  SceneObject& o = MakeEmpty(s, name, &parent, pos, kLayer);
  o.Add<dh::MeshRenderer>(dh::MeshRendererDef{.material = Flat(color), .size = size});
  // Physics on the board is flat: the collider takes x and y, while the size's z matters just for
  // drawing. Blocks that are not solid let balls through.
  if (solid) o.Add<dh::BoxCollider2D>(dh::BoxCollider2DDef{.size = {size.x, size.y}});
  return o;
}

// Gate plates grow warmer with their value.
glm::vec3 GateColor(int value) {
  // Values outside 1 to 3, a 5 for example, share the orange of the default case.
  switch (value) {
    case 1:
      return {0.2f, 0.75f, 0.45f};
    case 2:
      return {0.25f, 0.55f, 0.95f};
    case 3:
      return {0.7f, 0.35f, 0.95f};
    default:
      return {0.95f, 0.45f, 0.15f};
  }
}

void BuildGate(Scene& s, SceneObject& layout, const PuzzleContent::Gate& g, Multiplier*& out) {
  const dh::SoundBank& bank = GameSounds::Bank();
  SceneObject& gate = MakeEmpty(s, "Multiplier", &layout, {g.position, 0.0f}, kLayer);
  // A trigger reports the ball without stopping it, so balls fall through the gate.
  gate.Add<dh::BoxCollider2D>(
      dh::BoxCollider2DDef{.size = {g.width, kGateHeight}, .isTrigger = true});
  Multiplier& m = gate.Add<Multiplier>();
  // Assigning through the base reference fills in the tunables from the content and leaves the
  // gate's other members, such as its text pointers, alone.
  static_cast<MultiplierTunables&>(m) = g;
  m.As = &gate.Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("gate")});
  // The plate and the label punch together on every pass.
  SceneObject& label = MakeEmpty(s, "TextObject", &gate, {0.0f, 0.0f, -0.2f}, kLayer);
  // The camera looks along +Z, so a smaller z is nearer to the viewer: at -0.2 the plate lies in
  // front of balls at 0, and its alpha of 0.55 lets them show through.
  label.Add<dh::MeshRenderer>(dh::MeshRendererDef{.material = Flat(GateColor(g.myValue), 0.55f),
                                                  .size = {g.width, kGateHeight, 0.1f}});
  m.TextObject = &label;
  // The plate is 0.1 thick and its front face lies at -0.05 from the label's centre, so the offset
  // of -0.1 keeps the text clear of it.
  m.ValueText = &label.Add<dh::WorldText>(
      dh::WorldTextDef{.text = "x", .fontSize = 0.55f, .bold = true, .offset = {0, 0, -0.1f}});
  // Under the plate, the balls it has made so far.
  SceneObject& made = MakeEmpty(s, "MadeText", &gate, {0.0f, -0.7f, -0.2f}, kLayer);
  m.MadeText = &made.Add<dh::WorldText>(
      dh::WorldTextDef{.text = "", .fontSize = 0.6f, .color = GamePalette::kBall, .bold = true});
  out = &m;
}

void BuildLayout(Scene& s, RunBuild& b, SceneObject& board, const PuzzleContent::Layout& l) {
  SceneObject& root = MakeEmpty(s, ("Layout " + l.name).c_str(), &board, {}, kLayer);
  MapMultipliersHolder& holder = root.Add<MapMultipliersHolder>();
  for (const PuzzleContent::Gate& g : l.gates) {
    Multiplier* m = nullptr;
    BuildGate(s, root, g, m);
    // The holder lists the gates in content order.
    holder.AllMapMultipliers.push_back(m);
  }
  for (const PuzzleContent::Peg& p : l.pegs) {
    SceneObject& peg = MakeEmpty(s, "Peg", &root, {p.position, 0.0f}, kLayer);
    peg.Add<dh::CircleCollider2D>(dh::CircleCollider2DDef{.radius = p.radius, .friction = 0.1f});
    // The size is the diameter, so the drawn sphere matches the collider: a radius of 0.15 gives a
    // sphere 0.3 across.
    peg.Add<dh::MeshRenderer>(dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Sphere,
                                                  .material = Flat({0.8f, 0.82f, 0.9f}),
                                                  .size = glm::vec3(p.radius * 2.0f)});
  }
  // All layouts are built at the same spot on the board, so each starts inactive; several active
  // at once would overlap.
  root.SetActive(false);
  // The order of AllMaps is the order of the layouts in the content. The manager must exist by
  // now.
  b.puzzle->AllMaps.push_back(&holder);
}

void BuildArm(Scene& s, RunBuild& b, SceneObject& board) {
  const PuzzleContent& c = b.content->puzzle;
  // The arm starts at its hidden height, and its rail, pipe, spawn point and text are children
  // that move with it.
  SceneObject& armObj =
      MakeEmpty(s, "RoboArm", &board, {0.0f, RoboArmController::kHiddenY, 0.0f}, kLayer);
  armObj.Add<dh::MeshRenderer>(
      dh::MeshRendererDef{.material = Flat({0.55f, 0.6f, 0.7f}), .size = {1.4f, 0.7f, 0.4f}});
  Block(s, "Rail", armObj, {0.0f, 1.2f, 0.1f}, {0.25f, 2.0f, 0.2f}, {0.4f, 0.45f, 0.55f}, false);
  // The pipe is kept for the controller, while the rail is plain decoration. Neither is solid, so
  // a ball cannot catch on them.
  SceneObject& pipe = Block(s, "Pipe", armObj, {0.0f, -0.5f, 0.0f}, {0.5f, 0.4f, 0.3f},
                            {0.95f, 0.75f, 0.2f}, false);
  RoboArmController& arm = armObj.Add<RoboArmController>();
  static_cast<RoboArmTunables&>(arm) = c.arm;
  arm.Pipe = &pipe;
  // The pipe is 0.4 high around -0.5 and so ends at -0.7. A ball of radius 0.2 centred at -0.9
  // just touches that end from below.
  arm.SpawnTranform = &MakeEmpty(s, "SpawnTranform", &armObj, {0.0f, -0.9f, 0.0f}, kLayer);
  arm.MyAs =
      &armObj.Add<dh::AudioSource>(dh::AudioSourceDef{.clip = GameSounds::Bank().Clip("drop")});
  SceneObject& text = MakeEmpty(s, "ArmText", &armObj, {0.0f, 0.0f, -0.3f}, kLayer);
  arm.ArmText = &text.Add<dh::WorldText>(dh::WorldTextDef{
      .text = "5", .fontSize = 0.6f, .color = {0.1f, 0.1f, 0.15f, 1.0f}, .bold = true});
  b.arm = &arm;
  // The manager gets the arm as well as the RunBuild, from where WirePuzzle later takes it for the
  // run controller.
  b.puzzle->RoboArm = &arm;
}

void BuildBucket(Scene& s, RunBuild& b, SceneObject& board) {
  const PuzzleContent& c = b.content->puzzle;
  const float w = 2.0f * c.halfWidth;
  // Half the height is added so that the bucket stands on the board's bottom: with a bottom of -10
  // and a height of 2 its centre is at -9 and it fills -10 to -8.
  SceneObject& bucket =
      MakeEmpty(s, "Bucket", &board, {0.0f, c.bottom + c.bucketHeight * 0.5f, 0.0f}, kLayer);
  // A trigger over the full inner width, so every ball that reaches the bottom passes into it; the
  // solid floor lies below.
  bucket.Add<dh::BoxCollider2D>(
      dh::BoxCollider2DDef{.size = {w, c.bucketHeight}, .isTrigger = true});
  bucket.Add<dh::MeshRenderer>(dh::MeshRendererDef{.material = Flat({0.95f, 0.8f, 0.2f}, 0.85f),
                                                   .size = {w, c.bucketHeight, 0.2f}});
  DisableBall& d = bucket.Add<DisableBall>();
  static_cast<DisableBallTunables&>(d) = c.bucket;
  d.As =
      &bucket.Add<dh::AudioSource>(dh::AudioSourceDef{.clip = GameSounds::Bank().Clip("bucket")});
  SceneObject& text = MakeEmpty(s, "CountText", &bucket, {0.0f, 0.0f, -0.3f}, kLayer);
  d.CountText = &text.Add<dh::WorldText>(dh::WorldTextDef{
      .text = "0", .fontSize = 0.9f, .color = {0.15f, 0.1f, 0.05f, 1.0f}, .bold = true});
  b.bucket = &d;
}

// Given to the manager as its ball template, so it must build a complete ball from the scene
// alone, without the RunBuild.
BallHolder& MakeBall(Scene& s) {
  SceneObject& ball = s.CreateObject("Ball");
  ball.SetTag(GameTags::kBall);
  ball.SetLayer(kLayer);
  ball.GetTransform().SetLocalScale(glm::vec3(kBallScale));
  auto& rb = ball.Add<dh::RigidBody2D>(dh::RigidBody2DDef{.mass = 1.0f});
  // The radius is in the ball's own scale: 0.5 times 0.4 makes 0.2 on the board.
  ball.Add<dh::CircleCollider2D>(
      dh::CircleCollider2DDef{.radius = 0.5f, .friction = 0.1f, .bounciness = 0.2f});
  auto& trail =
      ball.Add<dh::TrailRenderer>(dh::TrailRendererDef{.timeSec = 0.2f,
                                                       .width = 0.3f,
                                                       .color = {1.0f, 0.85f, 0.3f, 0.8f},
                                                       .endColor = {1.0f, 0.5f, 0.1f, 0.0f},
                                                       .maxPoints = 16});
  SceneObject& v1 = MakeEmpty(s, "Visual01", &ball, {}, kLayer);
  v1.Add<dh::MeshRenderer>(dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Sphere,
                                               .material = Flat(glm::vec3(GamePalette::kBall))});
  // A small pale highlight, up and to the left. Its front reaches -0.4 - 0.175 = -0.575, ahead of
  // the big sphere's -0.5, so it shows through the surface facing the camera.
  SceneObject& v2 = MakeEmpty(s, "Visual02", &ball, {-0.15f, 0.15f, -0.4f}, kLayer);
  v2.Add<dh::MeshRenderer>(dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Sphere,
                                               .material = Flat({1.0f, 0.97f, 0.8f}),
                                               .size = glm::vec3(0.35f)});
  BallHolder& holder = ball.Add<BallHolder>();
  holder.rb = &rb;
  holder.Trail = &trail;
  holder.Visual01 = &v1;
  holder.Visual02 = &v2;
  return holder;
}

}  // namespace

void BuildPuzzleBoard(Scene& s, RunBuild& b) {
  const PuzzleContent& c = b.content->puzzle;
  SceneObject& gmObj = s.CreateObject("GameManager");
  // Set before anything else, because the layouts and the arm use b.puzzle without checking it.
  b.puzzle = &gmObj.Add<GameManager>();
  b.puzzle->BallTemplate = MakeBall;

  // The board's parent stays put; the board slides under it from below the view.
  SceneObject& root = s.CreateObject("Puzzle2D");
  root.SetLayer(kLayer);
  // Takes just the x of the board's origin; the y goes to the camera, which waits at the height
  // the board rises to.
  root.GetTransform().SetPosition({c.boardOrigin.x, 0.0f, 0.0f});
  // Starts 50 below its parent. Its z of 10 puts it 20 in front of the puzzle camera at -10, well
  // inside the 0.1 to 40 clip range.
  SceneObject& board = MakeEmpty(s, "MapObject2D", &root, {0.0f, -50.0f, 10.0f}, kLayer);
  b.board = &board;

  // The backdrop covers the whole puzzle view, since the 3D camera is off behind it.
  const float height = c.top - c.bottom;
  const float mid = (c.top + c.bottom) * 0.5f;
  // Depth orders the layers: the backdrop at 1 lies behind the panel at 0.8, and both lie behind
  // the pieces at 0.
  Block(s, "Backdrop", board, {0.0f, mid, 1.0f}, {c.cameraSize * 2.0f, c.cameraSize * 2.6f, 0.1f},
        {0.12f, 0.14f, 0.22f}, false);
  Block(s, "Panel", board, {0.0f, mid, 0.8f}, {2.0f * c.halfWidth, height, 0.1f},
        {0.2f, 0.23f, 0.34f}, false);
  // Half the thickness is added so that the wall's inner face falls on the board's edge: a half
  // width of 5 gives 5.25, and the wall covers 5 to 5.5.
  const float wallX = c.halfWidth + kWall * 0.5f;
  const glm::vec3 wallColor{0.45f, 0.5f, 0.65f};
  Block(s, "WallLeft", board, {-wallX, mid, 0.0f}, {kWall, height, 0.5f}, wallColor, true);
  Block(s, "WallRight", board, {wallX, mid, 0.0f}, {kWall, height, 0.5f}, wallColor, true);
  // The floor's top face is exactly at c.bottom. Its width takes in both walls, 11 for a half
  // width of 5, so no gap is left at the corners.
  Block(s, "Floor", board, {0.0f, c.bottom - kWall * 0.5f, 0.0f},
        {2.0f * c.halfWidth + 2.0f * kWall, kWall, 0.5f}, wallColor, true);

  BuildBucket(s, b, board);
  for (const PuzzleContent::Layout& l : c.layouts) BuildLayout(s, b, board, l);
  BuildArm(s, b, board);

  // The puzzle camera looks at the raised board along +Z and sees only the board's layer.
  SceneObject& cam = s.CreateObject("CameraObject2D");
  cam.SetLayer(kLayer);
  cam.GetTransform().SetPosition({c.boardOrigin.x, c.boardOrigin.y, -10.0f});
  // Clearing depth alone leaves the old colours on screen, which is why the backdrop must fill the
  // view.
  cam.Add<dh::Camera>(dh::CameraDef{.projection = dh::CameraProjection::Orthographic,
                                    .orthographicSize = c.cameraSize,
                                    .nearClip = 0.1f,
                                    .farClip = 40.0f,
                                    .cullingMask = dh::Layers::Bit(kLayer),
                                    .depth = 1.0f,
                                    .clear = dh::CameraClear::DepthOnly});
  // Off until a puzzle needs it; WirePuzzle hands it to the run controller.
  cam.SetActive(false);
  b.puzzleCam = &cam;
  // Clears this one bit and keeps the rest of the mask. The main camera must be in the RunBuild
  // before this call, or its mask stays as it was.
  if (b.cam) b.cam->SetCullingMask(b.cam->CullingMask() & ~dh::Layers::Bit(kLayer));
}

// Can be called several times to spread the work, each call asking for `count` more balls. Before
// the board exists it does nothing.
void BuildPuzzleBalls(Scene& s, RunBuild& b, int count) {
  if (b.puzzle) b.puzzle->PoolBalls(s, count);
}

// Call it after BuildPuzzleBoard, which fills the four pointers copied here. Without a run
// controller there is nothing to wire and it returns.
void WirePuzzle(RunBuild& b) {
  if (!b.gc) return;
  GameController& gc = *b.gc;
  gc.MapObject2D = b.board;
  gc.CameraObject2D = b.puzzleCam;
  gc.RoboArm = b.arm;
  gc.BucketHolder = b.bucket;
  // One entry per puzzle; a run has at most one puzzle per wave.
  gc.puzzleSeconds.reserve(static_cast<std::size_t>(gc.maxWaveCount + gc.WinWave + 8));
  // Sized from the first list's real capacity, so both have room for the same number of puzzles.
  // With maxWaveCount and WinWave both 15 that is at least 38 entries, and adding up to that many
  // does not reallocate during the run.
  gc.puzzleBalls.reserve(gc.puzzleSeconds.capacity());
}

}  // namespace scenebuild

#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {

class SceneObject;

enum class CameraProjection { Perspective, Orthographic };
enum class CameraClear { Color, DepthOnly, Nothing };

struct CameraDef {
  CameraProjection projection = CameraProjection::Perspective;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height, world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  std::uint32_t cullingMask = Layers::kEverything;
  float depth = 0.0f;  // cameras draw in ascending depth
  CameraClear clear = CameraClear::Color;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Fills what the meshes left with the sky's gradient (perspective, colour clear); off,
  // the clear colour stays there.
  bool sky = true;
  // Draws into this picture (PictureShape::CameraView) instead of the screen, and only in
  // frames where the UI shows the picture, at the size it shows it. Such a camera is never
  // the main one and covers nothing of the screen.
  PictureId targetPicture = kNoPicture;
  // Width over height of the view; 0: the screen's. A picture camera gives its picture's, as
  // the UI shows it (the picture is drawn at the size it shows).
  float aspect = 0.0f;
  // A picture camera draws its picture once and keeps it (Refresh() asks for another, as
  // does a new size on screen); off, it draws it every frame it shows.
  bool drawOnce = false;
  // Takes the sun's shadows where the quality level draws them; off for a small view drawn
  // every frame, where the shadow map would cost more than it shows.
  bool shadows = true;
};

// A view of the world from its object's placement. The camera looks along its forward (+Z)
// with +Y up and +X to the right: view space is left-handed, like the world, and depth is
// the distance along the forward axis. ProjectionMatrix() * ViewMatrix() maps a world point
// straight to OpenGL's clip space (whose NDC is left-handed too: x right, y up, z into the
// screen, -1 at the near plane); only the triangle winding a renderer culls must be chosen
// for this handedness. Screen points are pixels of the current Screen, origin bottom-left.
class Camera : public Component {
 public:
  // The tag that makes a camera the main one.
  static constexpr const char* kMainCameraTag = "MainCamera";

  explicit Camera(CameraDef def = {}) : def_(def) {}

  // Among the active scene's enabled cameras that draw to the screen: the first tagged
  // kMainCameraTag, else the first, else nullptr.
  static Camera* Main();

  CameraProjection Projection() const { return def_.projection; }
  void SetProjection(CameraProjection p) { def_.projection = p; }
  bool Orthographic() const { return def_.projection == CameraProjection::Orthographic; }
  float FieldOfView() const { return def_.fieldOfView; }
  void SetFieldOfView(float degrees) { def_.fieldOfView = degrees; }
  float OrthographicSize() const { return def_.orthographicSize; }
  void SetOrthographicSize(float size) { def_.orthographicSize = size; }
  float NearClip() const { return def_.nearClip; }
  float FarClip() const { return def_.farClip; }
  void SetClipPlanes(float nearClip, float farClip) {
    def_.nearClip = nearClip;
    def_.farClip = farClip;
  }
  std::uint32_t CullingMask() const { return def_.cullingMask; }
  void SetCullingMask(std::uint32_t mask) { def_.cullingMask = mask; }
  // Whether this camera draws objects of the layer / this object (by its layer).
  bool DrawsLayer(int layer) const { return Layers::Contains(def_.cullingMask, layer); }
  bool Draws(const SceneObject& object) const;
  float Depth() const { return def_.depth; }
  void SetDepth(float depth) { def_.depth = depth; }
  CameraClear Clear() const { return def_.clear; }
  void SetClear(CameraClear clear) { def_.clear = clear; }
  const glm::vec4& ClearColor() const { return def_.clearColor; }
  void SetClearColor(const glm::vec4& c) { def_.clearColor = c; }
  bool Sky() const { return def_.sky; }
  PictureId TargetPicture() const { return def_.targetPicture; }
  bool DrawsToPicture() const { return def_.targetPicture != kNoPicture; }
  bool DrawOnce() const { return def_.drawOnce; }
  bool Shadows() const { return def_.shadows; }
  // A picture drawn once is drawn again the next time it shows.
  void Refresh() { ++version_; }
  // Tells a renderer's cached picture from this camera's current one: unique to this camera
  // for the process, and new after every Refresh().
  std::uint64_t PictureVersion() const { return serial_ << 32 | version_; }

  // Width over height of the current screen.
  static float Aspect();
  // Width over height of this camera's view: CameraDef::aspect, else the screen's.
  float ViewAspect() const { return def_.aspect > 0.0f ? def_.aspect : Aspect(); }
  // World to view space (camera at the origin looking along +Z); the object's scale is ignored.
  glm::mat4 ViewMatrix() const;
  // View space to clip space for the view's aspect.
  glm::mat4 ProjectionMatrix() const;

  // x, y: screen pixels; z: depth in front of the camera (negative behind it). A point
  // behind a perspective camera projects mirrored, as the division by a negative depth
  // makes it: test z before using x and y.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The inverse: x, y screen pixels, z the depth in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // x, y in 0..1 across the screen, z the depth.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::uint64_t NextSerial();

  CameraDef def_;
  std::uint64_t serial_ = NextSerial();
  std::uint32_t version_ = 0;
};

}  // namespace dh

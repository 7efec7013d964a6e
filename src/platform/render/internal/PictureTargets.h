#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {

class Camera;
class DrawRegistry;
class WorldPass;

// The pictures that cameras draw into (CameraDef::targetPicture), each a texture with a
// depth buffer of its own. A frame first tells which of them its UI shows and how large; the
// cameras of those then draw, at twice the size shown so that the UI's filtered sampling
// smooths their edges, and only when they must: every frame, or for a camera that draws once
// when its picture is new, resized or refreshed. A picture no longer shown keeps its texture,
// so a tab opened again shows it at once.
class PictureTargets {
 public:
  PictureTargets() = default;
  ~PictureTargets();
  PictureTargets(const PictureTargets&) = delete;
  PictureTargets& operator=(const PictureTargets&) = delete;

  // Before the UI of a frame is looked through.
  void BeginFrame();
  // The UI shows picture `id` this frame over `sizePx` screen pixels (the largest counts).
  void Shown(PictureId id, glm::vec2 sizePx);
  // Draws the pictures shown this frame whose camera, among `cameras`, must draw them.
  // Returns how many were drawn.
  int Draw(const std::vector<Camera*>& cameras, const DrawRegistry& registry, WorldPass& world);
  // The texture of a picture to show, 0 when there is none (never drawn).
  unsigned Texture(PictureId id) const;
  // Frees every texture (before the GL context goes).
  void Clear();

  // Texels per shown pixel along each side, and the most texels per side.
  static constexpr float kSupersample = 2.0f;
  static constexpr int kMaxSide = 2048;

 private:
  struct Target {
    PictureId id = kNoPicture;
    unsigned fbo = 0, texture = 0, depth = 0;
    glm::ivec2 size{0};      // texels
    glm::vec2 wanted{0.0f};  // texels, this frame
    bool shown = false;
    bool valid = false;  // drawn at its size
    std::uint64_t drawnVersion = 0;
  };
  Target* Find(PictureId id);
  // Keeps the texture while the size shown moves a little (a tween's punch would otherwise
  // make a new one every frame); false when no texture could be had.
  bool Fit(Target& t);
  void Free(Target& t);

  std::vector<Target> targets_;
};

}  // namespace dh

#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/MathUtil.h"
#include "platform/core/SceneSystem.h"
#include "platform/ui/DamagePopupTemplate.h"

namespace dh {

class Scene;

// Floating damage numbers of one scene: a fixed pool of pop-ups, each showing a number at a
// world position that rises and fades over its life (game time, frame step 7). Spawning
// into a full pool reuses the oldest pop-up; nothing is allocated after construction. Where
// the look asks for it, numbers close together add up in one pop-up (see
// DamagePopupTemplate::mergeRadius). The renderer draws the active ones facing the camera.
class DamagePopupSystem : public SceneSystem {
 public:
  static constexpr std::size_t kCapacity = 64;

  struct Popup {
    bool active = false;
    DamagePopupTemplate look;
    glm::vec3 origin{0.0f};    // where it spawned (offset included)
    glm::vec3 position{0.0f};  // where it is now
    float age = 0.0f;
    float alpha = 1.0f;
    float scale = 1.0f;
    float bump = 0.0f;  // 1 as a number is added in, decaying: a short swell
    long long value = 0;
    std::uint64_t serial = 0;  // spawn order: the smallest active one is the oldest
    char text[24] = {};
    std::uint8_t length = 0;

    std::string_view Text() const { return {text, length}; }
    // Colour with the current alpha applied.
    glm::vec4 DrawColor() const {
      return {look.color.r, look.color.g, look.color.b, look.color.a * alpha};
    }
  };

  explicit DamagePopupSystem(Scene&) {}
  int Order() const override { return 200; }
  void Advance(float dt) override;

  // Shows `value` in decimal at `worldPos`, or adds it to a young pop-up of the same kind
  // nearby when the look merges; returns the pop-up used.
  const Popup& Spawn(const DamagePopupTemplate& look, const glm::vec3& worldPos, int value);
  // Every slot of the pool; draw the active ones.
  const std::array<Popup, kCapacity>& Popups() const { return popups_; }
  std::size_t ActiveCount() const;
  void Clear();

 private:
  static void Place(Popup& p);
  static void Write(Popup& p);
  Popup* MergeTarget(const DamagePopupTemplate& look, const glm::vec3& origin);
  std::array<Popup, kCapacity> popups_{};
  std::uint64_t nextSerial_ = 1;
};

}  // namespace dh

#pragma once
#include <optional>
#include <string_view>

#include "platform/core/MathUtil.h"

namespace dh {
class Scene;
class SceneObject;
}  // namespace dh

// A bot's finger on the touch path: it presses the centre of a shown, interactable button and
// lets go on the next frame, as a quick tap would.
class BotHands {
 public:
  // The first object named `name` (below `under` when given), or nullptr.
  static dh::SceneObject* Find(const dh::Scene& scene, std::string_view name,
                               const dh::SceneObject* under = nullptr);
  // Presses `button`; false when it is not there to press (missing, hidden or not interactable).
  bool Tap(dh::SceneObject* button);
  // Lets go of the press made on the frame before; true if there was one.
  bool Release();

 private:
  std::optional<glm::vec2> held_;
};

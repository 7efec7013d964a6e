/*
 * Counts the scene's WorldText components and reserves that many slots; an object carrying two
 * counts twice.
 */
#include "platform/ui/UIRegistry.h"

#include "platform/core/Scene.h"
#include "platform/ui/WorldText.h"

namespace dh {

void UIRegistry::ReserveFor(const Scene& scene) {
  std::size_t texts = 0;
  for (const auto& object : scene.Objects())
    for (const auto& c : object->Components())
      texts += dynamic_cast<const WorldText*>(c.get()) != nullptr;
  worldTexts_.reserve(texts);
}

}  // namespace dh

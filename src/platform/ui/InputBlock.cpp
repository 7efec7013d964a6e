/*
 * Keeps the block entered in the scene's draw registry while it is enabled; disabling tolerates a
 * registry that is not found.
 */
#include "platform/ui/InputBlock.h"

#include "platform/render/DrawRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIInputDispatcher.h"

namespace dh {

void InputBlock::OnEnable() {
  GetScene().System<DrawRegistry>().Add(*this);
  GetScene().System<UIInputDispatcher>();
}

void InputBlock::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh

/*
 * Lists the block in the scene's UIRegistry while it is enabled, where UIDrawList looks for blocks
 * outside every canvas.
 */
#include "platform/ui/InputBlock.h"

#include "platform/core/Scene.h"
#include "platform/ui/UIInputDispatcher.h"
#include "platform/ui/UIRegistry.h"

namespace dh {

void InputBlock::OnEnable() {
  GetScene().System<UIRegistry>().Add(*this);
  GetScene().System<UIInputDispatcher>();
}

void InputBlock::OnDisable() {
  if (auto* r = GetScene().FindSystem<UIRegistry>()) r->Remove(*this);
}

}  // namespace dh

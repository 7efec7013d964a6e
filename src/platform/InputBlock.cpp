/*
 * Keeps the component in the scene's DrawRegistry while enabled; OnDisable skips the removal when
 * no registry is found.
 */
#include "platform/InputBlock.h"

#include "platform/DrawRegistry.h"
#include "platform/Scene.h"
#include "platform/UIInputDispatcher.h"

namespace dh {

void InputBlock::OnEnable() {
  GetScene().System<DrawRegistry>().Add(*this);
  GetScene().System<UIInputDispatcher>();
}

void InputBlock::OnDisable() {
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh

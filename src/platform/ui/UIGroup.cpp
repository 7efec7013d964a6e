#include "platform/ui/UIGroup.h"

#include "platform/core/SceneObject.h"

namespace dh {

namespace {

// Calls fn(group) for every enabled group from `object` up, stopping after one that ignores
// its parents.
template <class Fn>
void ForEachGroupUp(const SceneObject& object, Fn&& fn) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const UIGroup* g = o->Get<UIGroup>();
    if (!g || !g->Enabled()) continue;
    fn(*g);
    if (g->IgnoreParentGroups()) return;
  }
}

}  // namespace

float UIGroup::AlphaAt(const SceneObject& object) {
  float a = 1.0f;
  ForEachGroupUp(object, [&](const UIGroup& g) { a *= g.Alpha(); });
  return a;
}

bool UIGroup::InteractableAt(const SceneObject& object) {
  bool on = true;
  ForEachGroupUp(object, [&](const UIGroup& g) { on = on && g.Interactable(); });
  return on;
}

bool UIGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool on = true;
  ForEachGroupUp(object, [&](const UIGroup& g) { on = on && g.BlocksRaycasts(); });
  return on;
}

}  // namespace dh

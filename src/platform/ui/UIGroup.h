#pragma once
#include "platform/core/Component.h"

namespace dh {

class SceneObject;

struct UIGroupDef {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Starts a fresh chain: the groups above this one no longer count for its subtree.
  bool ignoreParentGroups = false;
};

// Alpha, interactable and raycast blocking for a whole UI subtree. The values multiply down
// the hierarchy: an object's alpha is the product of the enabled groups at and above it, a
// button is interactable only if every such group is, and a group that does not block
// raycasts lets touches through its whole subtree to whatever lies below.
class UIGroup final : public Component {
 public:
  explicit UIGroup(UIGroupDef def = {}) : def_(def) { def_.alpha = Clamp(def_.alpha); }

  float Alpha() const { return def_.alpha; }
  void SetAlpha(float a) { def_.alpha = Clamp(a); }
  bool Interactable() const { return def_.interactable; }
  void SetInteractable(bool on) { def_.interactable = on; }
  bool BlocksRaycasts() const { return def_.blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { def_.blocksRaycasts = on; }
  bool IgnoreParentGroups() const { return def_.ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { def_.ignoreParentGroups = on; }

  // The combined values of the enabled groups at and above `object`.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);

 private:
  static float Clamp(float a) { return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
  UIGroupDef def_;
};

}  // namespace dh

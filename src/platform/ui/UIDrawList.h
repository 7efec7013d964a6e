#pragma once
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/ui/RectFrame.h"
#include "platform/ui/UIRect.h"

namespace dh {

class Canvas;
class Component;
class Image;
class Scene;
class SceneObject;
class Text;

enum class UIDrawKind {
  Image,
  Text,
  HitArea,  // takes touches, draws nothing: a button without an image, an input block
};

// One thing the UI draws (or that takes touches), laid out in screen pixels.
struct UIDrawItem {
  UIDrawKind kind = UIDrawKind::Image;
  SceneObject* object = nullptr;
  const Image* image = nullptr;        // kind Image
  const Text* text = nullptr;          // kind Text
  const Component* hitArea = nullptr;  // kind HitArea: the Button or InputBlock
  // Bottom-left, bottom-right, top-right, top-left of the rectangle (turned and scaled).
  glm::vec2 corners[4];
  // Final colour: the image's or text's own (button tint included) times the groups' alpha.
  glm::vec4 color{1.0f};
  float groupAlpha = 1.0f;
  // Drawing and touches are limited to this screen rectangle (scroll views clip).
  UIRect clip;
  // Screen pixels per canvas unit: font sizes are in canvas units.
  float pixelScale = 1.0f;
  int sortOrder = 0;
  // Takes touches: its own flag, and no UI group above lets touches through.
  bool raycastTarget = false;

  bool Contains(glm::vec2 screen) const;
};

// The UI of a scene in draw order: canvases by sort order, each walked depth-first (an
// object, then its children in sibling order), so a later item lies on top of an earlier
// one. Inactive objects and disabled components are left out. The renderer draws Items();
// the input dispatcher hit-tests the same list from the top down.
class UIDrawList {
 public:
  // Rebuilds the list for the scene's live canvases; the storage is reused.
  void Build(Scene& scene);
  const std::vector<UIDrawItem>& Items() const { return items_; }
  // The topmost raycast target under a screen point, or nullptr.
  const UIDrawItem* Raycast(glm::vec2 screen) const;

 private:
  struct State {
    float alpha;
    bool blocks;
    bool interactable;
    UIRect clip;
  };
  void Visit(SceneObject& object, const RectFrame& parentFrame, State state, const Canvas* root,
             int sortOrder);
  void Push(UIDrawKind kind, SceneObject& object, const RectFrame& frame, const State& state,
            int sortOrder);

  std::vector<UIDrawItem> items_;
  std::vector<Canvas*> canvases_;
  UIRect screen_;
};

}  // namespace dh

/*
 * Flattens the scene's canvases into one list of items, lowest first, and finds the topmost touch
 * target by reading that list from its end. Build sorts the canvases, Visit walks each one down
 * from its root with the frame, group state and clip, and Push fills in an item. Drawing and touch
 * share this one order. Items hold bare pointers to objects and components, so the list must be
 * rebuilt before use once one of those is destroyed.
 */
#include "platform/ui/UIDrawList.h"

#include <cmath>
#include <typeinfo>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIRegistry.h"

namespace dh {

bool UIDrawItem::Contains(glm::vec2 p) const {
  if (!clip.Contains(p)) return false;
  // Solve p = c0 + a (c1 - c0) + b (c3 - c0): inside when a and b both lie in [0, 1].
  glm::vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0], d = p - corners[0];
  float det = e1.x * e2.y - e1.y * e2.x;
  // Corners that fall on one line enclose no area, and the divisions below would be by zero.
  if (std::abs(det) < 1e-9f) return false;
  float a = (d.x * e2.y - d.y * e2.x) / det;
  float b = (e1.x * d.y - e1.y * d.x) / det;
  return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f;
}

void UIDrawList::Build(Scene& scene) {
  items_.clear();
  canvases_.clear();
  screen_ = UIRect{{0.0f, 0.0f}, {float(Screen::width), float(Screen::height)}};
  const UIRegistry* registry = scene.FindSystem<UIRegistry>();
  if (!registry) return;

  // Insertion sort: stable (ties keep the order they went live) and allocation-free.
  for (Canvas* c : registry->Canvases()) {
    // With orders 0 and 5 in place, a new canvas of order 0 passes the 5 and stops behind the
    // first 0.
    canvases_.push_back(c);
    for (std::size_t i = canvases_.size() - 1;
         i > 0 && canvases_[i - 1]->SortOrder() > c->SortOrder(); --i)
      std::swap(canvases_[i - 1], canvases_[i]);
  }
  for (Canvas* c : canvases_) {
    SceneObject& root = c->GetObject();
    // Groups above a canvas placed under other objects still count.
    State state{1.0f, true, true, screen_};
    // The climb starts at the parent because Visit applies the root's own group; starting at the
    // root would count it twice.
    if (SceneObject* p = root.Parent()) {
      state.alpha = UIGroup::AlphaAt(*p);
      state.blocks = UIGroup::BlocksRaycastsAt(*p);
      state.interactable = UIGroup::InteractableAt(*p);
    }
    Visit(root, c->RootFrame(), state, c, c->SortOrder());
  }
  // Blocks outside every canvas lie above all UI.
  for (InputBlock* b : registry->InputBlocks()) {
    if (b->GetObject().GetInParent<Canvas>()) continue;
    // Pushed last, these are the first that Raycast meets, whatever their sort order of 0
    // suggests. The empty RectFrame has no canvas, which makes Push use the whole screen.
    Push(UIDrawKind::HitArea, b->GetObject(), RectFrame{}, State{1.0f, true, true, screen_}, 0);
    items_.back().hitArea = b;
  }
}

// Goes depth first, an object's own items before its children's, so a child lies over its parent
// and a later sibling over an earlier one. State is passed by value: what a group or scroll view
// changes reaches its own subtree and not its siblings.
void UIDrawList::Visit(SceneObject& o, const RectFrame& parentFrame, State state,
                       const Canvas* root, int sortOrder) {
  if (!o.ActiveInHierarchy()) return;
  const bool isRoot = root && &root->GetObject() == &o;

  // One pass sorts the object's components by exact type (cheap next to failed casts).
  const RectTransform* rt = nullptr;
  const UIGroup* group = nullptr;
  const ScrollView* scroll = nullptr;
  bool imageTakesTouches = false;
  for (const auto& owned : o.Components()) {
    const Component* c = owned.get();
    // This matches the exact class, so a component derived from one of these types would match no
    // branch here or in the second pass.
    const std::type_info& type = typeid(*c);
    if (type == typeid(Canvas)) {
      if (!isRoot) return;  // walked as a root of its own
    } else if (type == typeid(RectTransform)) {
      if (!rt) rt = static_cast<const RectTransform*>(c);
    } else if (type == typeid(UIGroup)) {
      if (!group && c->Enabled()) group = static_cast<const UIGroup*>(c);
    } else if (type == typeid(ScrollView)) {
      if (!scroll && c->IsActiveAndEnabled()) scroll = static_cast<const ScrollView*>(c);
    } else if (type == typeid(Image)) {
      // A button is tappable over its own rectangle unless an image of its object does that.
      imageTakesTouches = imageTakesTouches || (c->IsActiveAndEnabled() &&
                                                static_cast<const Image*>(c)->RaycastTarget());
    }
  }

  RectFrame frame = parentFrame;
  // The root's frame already comes from RootFrame, so its own RectTransform is not applied again.
  // An object without a RectTransform hands its parent's frame on unchanged.
  if (!isRoot && rt) frame = rt->FrameIn(parentFrame);
  if (group) {
    // An alpha of 0.5 under a parent's 0.5 gives 0.25, or 0.5 when the group ignores its parents.
    // Likewise one false flag above holds for everything below, until a group that ignores its
    // parents starts afresh.
    const bool fresh = group->IgnoreParentGroups();
    state.alpha = fresh ? group->Alpha() : state.alpha * group->Alpha();
    state.blocks = fresh ? group->BlocksRaycasts() : state.blocks && group->BlocksRaycasts();
    state.interactable =
        fresh ? group->Interactable() : state.interactable && group->Interactable();
  }

  for (const auto& owned : o.Components()) {
    Component* c = owned.get();
    if (!c->IsActiveAndEnabled()) continue;
    const std::type_info& type = typeid(*c);
    if (type == typeid(Image)) {
      const auto* image = static_cast<const Image*>(c);
      Push(UIDrawKind::Image, o, frame, state, sortOrder);
      UIDrawItem& it = items_.back();
      it.image = image;
      const Button* tint = image->TintedBy();
      // A button on this same object shares the interactable state gathered on the way down. One
      // on another object may sit under other groups, so DrawColor asks that button for its tint.
      glm::vec4 color = !tint ? image->Color()
                        : &tint->GetObject() == &o
                            ? image->Color() * tint->TintGiven(state.interactable)
                            : image->DrawColor();
      it.color = color * glm::vec4(1, 1, 1, state.alpha);
      it.raycastTarget = state.blocks && image->RaycastTarget();
    } else if (type == typeid(Text)) {
      const auto* text = static_cast<const Text*>(c);
      Push(UIDrawKind::Text, o, frame, state, sortOrder);
      UIDrawItem& it = items_.back();
      it.text = text;
      it.color = text->Color() * glm::vec4(1, 1, 1, state.alpha);
      it.raycastTarget = state.blocks && text->RaycastTarget();
    } else if (type == typeid(Button)) {
      // The image's item already carries this object, so a second target over the same rectangle
      // would add nothing.
      if (!imageTakesTouches) {
        Push(UIDrawKind::HitArea, o, frame, state, sortOrder);
        items_.back().hitArea = c;
      }
    } else if (type == typeid(InputBlock)) {
      State whole = state;
      // A block inside a scroll view still covers the full screen, so the viewport's clip is
      // dropped; the groups' blocks flag still applies.
      whole.clip = screen_;
      Push(UIDrawKind::HitArea, o, RectFrame{}, whole, sortOrder);
      items_.back().hitArea = c;
    }
  }

  // Narrowed only after the object's own items are pushed, so the viewport's own image keeps the
  // outer clip and just the children are cut. Nested views intersect. The bounds are axis-aligned,
  // so a turned viewport clips to the box around it.
  if (scroll) state.clip = state.clip.Intersect(frame.ScreenBounds());
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    Visit(*o.Child(i), frame, state, root, sortOrder);
}

void UIDrawList::Push(UIDrawKind kind, SceneObject& object, const RectFrame& frame,
                      const State& state, int sortOrder) {
  UIDrawItem& it = items_.emplace_back();
  it.kind = kind;
  it.object = &object;
  it.groupAlpha = state.alpha;
  it.clip = state.clip;
  it.pixelScale = frame.pixelScale;
  it.sortOrder = sortOrder;
  // A hit area is invisible and takes touches whenever its groups let it; for images and texts
  // Visit sets both fields after this call.
  if (kind == UIDrawKind::HitArea) {
    it.raycastTarget = state.blocks;
    it.color = glm::vec4(0.0f);
  }
  if (frame.canvas || kind != UIDrawKind::HitArea) {
    frame.ScreenCorners(it.corners);
  } else {
    // No frame: the whole screen (input blocks).
    it.corners[0] = screen_.min;
    it.corners[1] = {screen_.Max().x, screen_.min.y};
    it.corners[2] = screen_.Max();
    it.corners[3] = {screen_.min.x, screen_.Max().y};
  }
}

// The result points into items_, so it holds only until the next Build; it is null when nothing
// under the point takes touches.
const UIDrawItem* UIDrawList::Raycast(glm::vec2 screen) const {
  for (std::size_t i = items_.size(); i-- > 0;) {
    const UIDrawItem& it = items_[i];
    if (it.raycastTarget && it.Contains(screen)) return &it;
  }
  return nullptr;
}

}  // namespace dh

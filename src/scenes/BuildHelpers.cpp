/*
 * Turns content values such as colours, parts, anchors and sizes into scene objects with their
 * components attached. PartMesh supplies the mesh for MakePart, while UiObject and Rect are the
 * base that Label and Bar build on. No state is kept here: the functions that create objects hand
 * back a reference to what they made, so the caller can go on wiring it. PadlockPicture touches no
 * scene and registers its picture in the library instead.
 */
#include "scenes/BuildHelpers.h"

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace scenebuild {

glm::vec4 Rgba(glm::vec3 c, float a) { return {c, a}; }

dh::Material Mat(glm::vec3 color, bool glow) {
  dh::Material m;
  m.color = Rgba(color);
  m.emission = glow;
  // The scaling happens before Rgba adds the alpha, so {1, 0.5, 0} glows as {0.8, 0.4, 0} with
  // alpha still 1.
  if (glow) m.emissionColor = Rgba(color * 0.8f);
  return m;
}

dh::MeshRendererDef PartMesh(const RunContent::Part& p) {
  dh::MeshRendererDef def;
  def.material = Mat(p.color, p.glow);
  def.size = p.size;
  switch (p.shape) {
    case RunContent::PartShape::Cylinder:
      def.mesh = dh::PrimitiveMesh::Cylinder;
      // A part 3 high gets a scale of 1.5, and 1.5 times the primitive's 2 gives 3 again. Width
      // and depth need no such correction.
      def.size.y = p.size.y * 0.5f;  // the primitive is 2 high
      break;
    case RunContent::PartShape::Capsule:
      def.mesh = dh::PrimitiveMesh::Capsule;
      def.size.y = p.size.y * 0.5f;
      break;
    case RunContent::PartShape::Sphere:
      def.mesh = dh::PrimitiveMesh::Sphere;
      break;
    case RunContent::PartShape::Box:
      def.mesh = dh::PrimitiveMesh::Box;
      break;
  }
  return def;
}

dh::SceneObject& MakePart(dh::Scene& s, dh::SceneObject& parent, const RunContent::Part& p,
                          int layer) {
  dh::SceneObject& o = s.CreateObject(RunContent::ShapeName(p.shape), &parent);
  o.SetLayer(layer);
  // Position and angles are relative to the parent, so the part follows wherever the parent moves.
  o.GetTransform().SetLocal(p.position, dh::Euler(p.euler));
  o.Add<dh::MeshRenderer>(PartMesh(p));
  return o;
}

dh::SceneObject& MakeEmpty(dh::Scene& s, const char* name, dh::SceneObject* parent,
                           glm::vec3 localPos, int layer) {
  dh::SceneObject& o = s.CreateObject(name, parent);
  o.SetLayer(layer);
  o.GetTransform().SetLocalPosition(localPos);
  return o;
}

// Both anchors get the same point, so the rect does not stretch with its parent and `size` is its
// size outright.
dh::RectTransform& Rect(dh::SceneObject& o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                        glm::vec2 pivot) {
  return o.Add<dh::RectTransform>(dh::RectTransformDef{.anchoredPosition = pos,
                                                       .sizeDelta = size,
                                                       .pivot = pivot,
                                                       .anchorMin = anchor,
                                                       .anchorMax = anchor});
}

dh::SceneObject& UiObject(dh::Scene& s, const char* name, dh::SceneObject& parent) {
  dh::SceneObject& o = s.CreateObject(name, &parent);
  o.SetLayer(dh::Layers::kUI);
  return o;
}

dh::PictureId PadlockPicture() {
  return dh::PictureLibrary::Register(
      "padlock",
      dh::PictureDef{.shape = dh::PictureShape::Padlock, .color = {0.66f, 0.67f, 0.72f, 1.0f}});
}

dh::Text& Label(dh::Scene& s, dh::SceneObject& parent, const char* name, glm::vec2 anchor,
                glm::vec2 pos, glm::vec2 size, const char* text, float fontSize,
                dh::TextAlignment align, glm::vec4 color) {
  dh::SceneObject& o = UiObject(s, name, parent);
  Rect(o, anchor, pos, size);
  return o.Add<dh::Text>(dh::TextDef{
      .text = text, .fontSize = fontSize, .color = color, .alignment = align, .bold = true});
}

dh::Slider& Bar(dh::Scene& s, dh::SceneObject& parent, const char* name, glm::vec2 anchor,
                glm::vec2 pos, glm::vec2 size, glm::vec4 fillColor, float value) {
  dh::SceneObject& bar = UiObject(s, name, parent);
  Rect(bar, anchor, pos, size);
  bar.Add<dh::Image>(dh::ImageDef{.color = {0.08f, 0.08f, 0.1f, 0.85f}, .raycastTarget = false});
  dh::SceneObject& fill = UiObject(s, "Fill", bar);
  // The anchors span the whole bar, so the size here is a difference from the parent's: -8 with a
  // centred pivot leaves a margin of 4 on each side. A 200 by 30 bar gets a fill of 192 by 22.
  auto& fillRect = fill.Add<dh::RectTransform>(dh::RectTransformDef{.anchoredPosition = {0, 0},
                                                                    .sizeDelta = {-8, -8},
                                                                    .pivot = {0.5f, 0.5f},
                                                                    .anchorMin = {0, 0},
                                                                    .anchorMax = {1, 1}});
  fill.Add<dh::Image>(dh::ImageDef{.color = fillColor, .raycastTarget = false});
  // The slider comes last because it needs the address of the fill's rect, which has to exist by
  // then.
  return bar.Add<dh::Slider>(dh::SliderDef{.value = value, .fillRect = &fillRect});
}

}  // namespace scenebuild

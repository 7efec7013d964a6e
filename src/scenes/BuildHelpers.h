#pragma once
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/TextAlignment.h"
#include "scenes/RunContent.h"

namespace dh {
class RectTransform;
class Scene;
class SceneObject;
class Slider;
class Text;
}  // namespace dh

// Small builders the scene builders share: coloured parts, empties and HUD widgets.
namespace scenebuild {

glm::vec4 Rgba(glm::vec3 c, float a = 1.0f);
dh::Material Mat(glm::vec3 color, bool glow = false);
// The primitive and the renderer's scale for a part whose size is its extents.
dh::MeshRendererDef PartMesh(const RunContent::Part& p);
dh::SceneObject& MakePart(dh::Scene& s, dh::SceneObject& parent, const RunContent::Part& p,
                          int layer);
dh::SceneObject& MakeEmpty(dh::Scene& s, const char* name, dh::SceneObject* parent,
                           glm::vec3 localPos, int layer = dh::Layers::kDefault);
dh::RectTransform& Rect(dh::SceneObject& o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                        glm::vec2 pivot = glm::vec2(0.5f));
// An object on the UI layer.
dh::SceneObject& UiObject(dh::Scene& s, const char* name, dh::SceneObject& parent);
dh::Text& Label(dh::Scene& s, dh::SceneObject& parent, const char* name, glm::vec2 anchor,
                glm::vec2 pos, glm::vec2 size, const char* text, float fontSize,
                dh::TextAlignment align = dh::TextAlignment::Center,
                glm::vec4 color = glm::vec4(1.0f));
// The padlock of locked things (tabs, garage entries), light grey.
dh::PictureId PadlockPicture();
// A bar: background, a fill stretched by the value, full by default.
dh::Slider& Bar(dh::Scene& s, dh::SceneObject& parent, const char* name, glm::vec2 anchor,
                glm::vec2 pos, glm::vec2 size, glm::vec4 fillColor, float value = 1.0f);

}  // namespace scenebuild

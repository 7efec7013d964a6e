#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EmptySceneFixture.h"

namespace uitest {

// The shared empty-scene fixture with helpers to build UI straight into it.
struct UIScene : EmptySceneFixture {
  void Frame() { Frames(1); }

  dh::SceneObject& Canvas(dh::CanvasDef def = {}, const char* name = "canvas") {
    auto& o = S().CreateObject(name);
    o.Add<dh::Canvas>(def);
    return o;
  }
  dh::SceneObject& Rect(dh::SceneObject& parent, dh::RectTransformDef def,
                        std::string name = "rect") {
    auto& o = S().CreateObject(std::move(name), &parent);
    o.Add<dh::RectTransform>(def);
    return o;
  }
  // A 200 x 100 button centred at `center` (canvas units from the canvas' middle) that
  // counts its clicks.
  dh::Button& Button(dh::SceneObject& parent, glm::vec2 center, int* clicks,
                     std::string name = "button") {
    auto& o = Rect(parent, {.anchoredPosition = center, .sizeDelta = {200, 100}}, std::move(name));
    o.Add<dh::Image>();
    auto& b = o.Add<dh::Button>();
    if (clicks) b.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // A press and a release at one screen point, each seen in its own frame.
  void Tap(glm::vec2 screen) { Drag(screen, screen); }
  void Drag(glm::vec2 from, glm::vec2 to) {
    dh::Input::PointerDown(from);
    Frame();
    if (to != from) {
      dh::Input::PointerMove(to);
      Frame();
    }
    dh::Input::PointerUp(to);
    Frame();
  }
};

// The screen point of the canvas middle at the reference size.
inline constexpr glm::vec2 kMiddle{540.0f, 960.0f};

}  // namespace uitest

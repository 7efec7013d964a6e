/*
 * Builds the objects that hide a scene change and wires them into one TransitionManager. The cover
 * and the loading canvas hang under the manager's object, while the input block is a root object.
 * Sort orders stack the first two: the cover at 1000, the panel at 1001. The manager only gets
 * pointers to parts created in the scene.
 */
#include "scenes/TransitionBuild.h"

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/BuildHelpers.h"
#include "settings/TransitionManager.h"

using namespace scenebuild;

TransitionManager& BuildTransition(dh::Scene& s) {
  dh::SceneObject& root = s.CreateObject("TransitionManager");
  root.SetLayer(dh::Layers::kUI);
  TransitionManager& tm = root.Add<TransitionManager>();

  dh::SceneObject& transition = UiObject(s, "Transition", root);
  tm.Transition = &transition.Add<dh::ScreenTransition>(dh::ScreenTransitionDef{
      .durationSec = 0.6f, .color = {0.06f, 0.05f, 0.07f, 1.0f}, .sortOrder = 1000});

  // The loading panel sits over the covered screen.
  dh::SceneObject& loadingCanvas = UiObject(s, "LoadingCanvas", root);
  loadingCanvas.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = 1001});
  dh::SceneObject& loading = UiObject(s, "LoadingObject", loadingCanvas);
  Rect(loading, {0.5f, 0.5f}, {0, -300}, {800, 220});
  Label(s, loading, "LoadingText", {0.5f, 0.5f}, {0, 60}, {800, 90}, "LOADING...", 64);
  tm.LoadingSlider = &Bar(s, loading, "LoadingSlider", {0.5f, 0.5f}, {0, -40}, {760, 50},
                          {0.95f, 0.7f, 0.15f, 1.0f}, 0.0f);
  // Switched off once its label and bar are in place; the manager keeps pointers to the panel and
  // the bar, so it can show the one and fill the other later.
  loading.SetActive(false);
  tm.LoadingObject = &loading;

  // Outside every canvas, so it lies above all UI.
  dh::SceneObject& block = s.CreateObject("InputBlock");
  block.Add<dh::InputBlock>();
  tm.InputBlock = &block;
  return tm;
}

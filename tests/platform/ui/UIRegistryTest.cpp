// The UI keeps its own lists of what is live, and a renderer reads them: the UI never reaches
// into the renderer's registry, so a scene of UI alone has none.
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "platform/render/DrawRegistry.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/UIRegistry.h"
#include "platform/ui/WorldText.h"

using namespace dh;
using uitest::UIScene;

TEST(UIRegistry, ListsOnlyLiveUiInTheOrderItWentLive) {
  UIScene ui;
  SceneObject& back = ui.Canvas({}, "back");
  SceneObject& front = ui.Canvas({}, "front");
  SceneObject& blocker = ui.S().CreateObject("blocker");
  InputBlock& block = blocker.Add<InputBlock>();
  SceneObject& label = ui.S().CreateObject("label");
  WorldText& text = label.Add<WorldText>();
  const UIRegistry& registry = ui.S().System<UIRegistry>();
  // No frame has run yet, so going live does not wait for one; comparing whole vectors also pins
  // the order.
  EXPECT_EQ(registry.Canvases(), (std::vector<Canvas*>{back.Get<Canvas>(), front.Get<Canvas>()}));
  EXPECT_EQ(registry.InputBlocks(), std::vector<InputBlock*>{&block});
  EXPECT_EQ(registry.WorldTexts(), std::vector<WorldText*>{&text});

  // Two ways of leaving the lists are covered: the canvas and the text go with their whole object,
  // the block by switching off the component alone.
  back.SetActive(false);
  block.SetEnabled(false);
  label.SetActive(false);
  EXPECT_EQ(registry.Canvases(), std::vector<Canvas*>{front.Get<Canvas>()});
  EXPECT_TRUE(registry.InputBlocks().empty());
  EXPECT_TRUE(registry.WorldTexts().empty());
  back.SetActive(true);
  EXPECT_EQ(registry.Canvases(), (std::vector<Canvas*>{front.Get<Canvas>(), back.Get<Canvas>()}))
      << "back went live again after front";
  ui.S().Destroy(front);
  EXPECT_EQ(registry.Canvases(), std::vector<Canvas*>{back.Get<Canvas>()});
  ui.Frame();
  // FindSystem gives null here, so it looks without creating; asking through System could make the
  // very registry whose absence is checked.
  EXPECT_EQ(ui.S().FindSystem<DrawRegistry>(), nullptr) << "the UI made a render system";
}

TEST(UIRegistry, TheRenderersReserveAtLoadMakesRoomForEveryWorldTextSwitchedOnOrNot) {
  UIScene ui;
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = ui.S().CreateObject("popup");
    o.Add<WorldText>();
    // Only i = 0, 4, ..., 36 stay on, so 10 of the 40 texts are live and listed.
    o.SetActive(i % 4 == 0);
  }
  ui.S().System<DrawRegistry>().ReserveFor(ui.S());
  const UIRegistry& registry = ui.S().System<UIRegistry>();
  EXPECT_EQ(registry.WorldTexts().size(), 10u);
  // With room for 40, switching on the other 30 later fills the vector without a reallocation.
  EXPECT_GE(registry.WorldTexts().capacity(), 40u);
}

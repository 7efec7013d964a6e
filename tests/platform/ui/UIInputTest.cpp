/*
 * Sends pointer presses, moves and releases into small UI scenes and checks which handlers hear
 * them. A pointer call is followed by a frame, in which UIInputDispatcher finds the topmost target
 * under the pointer and passes the event to the nearest handler at or above it in the tree.
 * Groups, input blocks, sort order and switched-off objects can each change that path, and a
 * scroll view can turn a press into a drag. Listeners count or log into locals of the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIInputDispatcher.h"
#include "platform/ui/UIInputSwitch.h"

using namespace dh;
using uitest::kMiddle;
using uitest::UIScene;

namespace {

// Writes each callback as "name:event", so one vector shows both who was called and in which
// order.
struct PointerLog : Component, IPointerHandler {
  // Not owned and not checked for null: the vector must exist for as long as events can arrive.
  std::vector<std::string>* log;
  std::string name;
  PointerLog(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void OnPointerEnter() override { log->push_back(name + ":enter"); }
  void OnPointerExit() override { log->push_back(name + ":exit"); }
  void OnPointerDown() override { log->push_back(name + ":down"); }
  void OnPointerUp() override { log->push_back(name + ":up"); }
  void OnPointerClick() override { log->push_back(name + ":click"); }
};

}  // namespace

TEST(UIInput, TapReachesAButtonUnlessSomethingStopsIt) {
  // Each case builds the same canvas and button, then changes one thing between them. Only a
  // button whose own flag is off answers the tap with its refused handlers (a locked tab).
  struct Case {
    const char* what;
    // Runs after the button and its listeners are in place and before the tap.
    std::function<void(UIScene&, SceneObject& canvas, Button& button)> change;
    int clicks;
    // Zero unless a row says otherwise, so a row without it also checks that no refusal is heard.
    int refused = 0;
  };
  const std::vector<Case> cases = {
      {"nothing in the way", [](UIScene&, SceneObject&, Button&) {}, 1},
      {"button not interactable",
       [](UIScene&, SceneObject&, Button& b) { b.SetInteractable(false); }, 0, 1},
      {"button not interactable under a group that forbids taps",
       [](UIScene&, SceneObject& canvas, Button& b) {
         // With the group forbidding taps as well, the refused handlers stay silent; they are
         // heard only when the button's own flag is what stops the tap.
         b.SetInteractable(false);
         canvas.Add<UIGroup>(UIGroupDef{.interactable = false});
       },
       0},
      {"button not interactable under an input block",
       [](UIScene& u, SceneObject&, Button& b) {
         b.SetInteractable(false);
         u.S().CreateObject("block").Add<InputBlock>();
       },
       0},
      {"group above not interactable",
       [](UIScene&, SceneObject& canvas, Button&) {
         canvas.Add<UIGroup>(UIGroupDef{.interactable = false});
       },
       0},
      {"group above disabled does not count",
       [](UIScene&, SceneObject& canvas, Button&) {
         canvas.Add<UIGroup>(UIGroupDef{.interactable = false}).SetEnabled(false);
       },
       1},
      {"input block on",
       [](UIScene& u, SceneObject&, Button&) { u.S().CreateObject("block").Add<InputBlock>(); }, 0},
      {"input block switched off",
       [](UIScene& u, SceneObject&, Button&) {
         auto& o = u.S().CreateObject("block");
         o.Add<InputBlock>();
         o.SetActive(false);
       },
       1},
      {"input block under the canvas, drawn after the button",
       [](UIScene& u, SceneObject& canvas, Button&) {
         // Created after the button, so it is the later sibling and lies on top.
         u.S().CreateObject("block", &canvas).Add<InputBlock>();
       },
       0},
      {"input block under the canvas, drawn before the button",
       [](UIScene& u, SceneObject& canvas, Button& b) {
         u.S().CreateObject("block", &canvas).Add<InputBlock>();
         b.GetObject().SetParent(nullptr, false);
         b.GetObject().SetParent(&canvas, false);  // now the last child: on top of the block
       },
       1},
      {"dispatcher off",
       [](UIScene& u, SceneObject&, Button&) {
         u.S().System<UIInputDispatcher>().SetEnabled(false);
       },
       0},
      {"input switch object off",
       [](UIScene& u, SceneObject&, Button&) {
         // A scene without any UIInputSwitch takes taps, as the first row shows; one whose switch
         // object is off does not.
         auto& o = u.S().CreateObject("EventSys");
         o.Add<UIInputSwitch>();
         o.SetActive(false);
       },
       0},
      {"button's object off",
       [](UIScene&, SceneObject&, Button& b) { b.GetObject().SetActive(false); }, 0},
      {"canvas disabled",
       [](UIScene&, SceneObject& canvas, Button&) { canvas.Get<Canvas>()->SetEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    // A new scene for each row, so that a block, a group or a switched-off dispatcher does not
    // reach the next one.
    UIScene ui;
    auto& canvas = ui.Canvas();
    int clicks = 0, refused = 0;
    Button& button = ui.Button(canvas, {0, 0}, &clicks);
    button.AddRefusedListener([&refused] { ++refused; });
    c.change(ui, canvas, button);
    ui.Tap(kMiddle);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(refused, c.refused) << c.what;
  }
}

TEST(UIInput, OnlyTheTopmostOfOverlappingButtonsIsClicked) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  int below = 0, above = 0;
  ui.Button(canvas, {0, 0}, &below, "below");
  ui.Button(canvas, {50, 0}, &above, "above");  // later sibling: drawn on top

  ui.Tap(kMiddle + glm::vec2(20, 0));  // over both
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // 80 left of the lower button's centre is 130 left of the upper one's, so the test needs buttons
  // with a half width between 80 and 130.
  ui.Tap(kMiddle + glm::vec2(-80, 0));  // over the lower one alone
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);
}

TEST(UIInput, CanvasSortOrderDecidesAcrossCanvases) {
  UIScene ui;
  // The canvas created first sorts above the later one.
  auto& front = ui.Canvas({.sortOrder = 5}, "front");
  auto& back = ui.Canvas({.sortOrder = 0}, "back");
  int frontClicks = 0, backClicks = 0;
  ui.Button(front, {0, 0}, &frontClicks);
  ui.Button(back, {0, 0}, &backClicks);
  ui.Tap(kMiddle);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
}

TEST(UIInput, ImagesAboveSwallowTouchesAndImagesInsidePassThemUp) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  int clicks = 0;
  Button& button = ui.Button(canvas, {0, 0}, &clicks);
  // A label background inside the button hands its touch to the button.
  ui.Rect(button.GetObject(), {.sizeDelta = {60, 40}}, "label").Add<Image>();
  ui.Tap(kMiddle);
  EXPECT_EQ(clicks, 1);

  // A panel over the button takes the touch; one that ignores touches lets it through.
  auto& panel = ui.Rect(canvas, {.sizeDelta = {400, 400}}, "panel");
  // The panel is the button's sibling, not its child, so a touch it takes is passed up towards the
  // canvas and never gets to the button.
  Image& panelImage = panel.Add<Image>();
  ui.Tap(kMiddle);
  EXPECT_EQ(clicks, 1);
  panelImage.SetRaycastTarget(false);
  ui.Tap(kMiddle);
  EXPECT_EQ(clicks, 2);
  // Takes touches again first, so the next tap gets through because of the group alone.
  panelImage.SetRaycastTarget(true);
  panel.Add<UIGroup>(UIGroupDef{.blocksRaycasts = false});
  ui.Tap(kMiddle);
  EXPECT_EQ(clicks, 3);
}

TEST(UIInput, ClickHandlersRunInTheOrderAdded) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  std::vector<int> order;
  Button& b = ui.Button(canvas, {0, 0}, nullptr);
  for (int i = 1; i <= 3; ++i) b.AddListener([&order, i] { order.push_back(i); });
  // A handler that adds another: the new one is first heard on the next click.
  b.AddListener([&] { b.AddListener([&order] { order.push_back(5); }); });
  ui.Tap(kMiddle);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  order.clear();
  ui.Tap(kMiddle);
  // The handler added during this second click is not heard yet either, which is why 5 appears
  // once; a third click would log it twice.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5}));
}

TEST(UIInput, AClickIsAPressAndAReleaseOverTheSameButton) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  int a = 0, b = 0;
  ui.Button(canvas, {-300, 0}, &a, "a");
  ui.Button(canvas, {300, 0}, &b, "b");
  const glm::vec2 overA = kMiddle + glm::vec2(-300, 0), overB = kMiddle + glm::vec2(300, 0);

  ui.Drag(overA, overB);
  EXPECT_EQ(a + b, 0);
  // Leaving and coming back before the release still clicks.
  Input::PointerDown(overA);
  // One frame per step, so the dispatcher sees the pointer leave and return instead of only its
  // last place.
  ui.Frame();
  Input::PointerMove(overB);
  ui.Frame();
  Input::PointerMove(overA);
  ui.Frame();
  Input::PointerUp(overA);
  ui.Frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(UIInput, PointerEventsReachTheNearestHandlerAbove) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  std::vector<std::string> log;
  auto& card = ui.Rect(canvas, {.sizeDelta = {300, 300}}, "card");
  card.Add<PointerLog>(&log, "card");
  ui.Rect(card, {.sizeDelta = {100, 100}}, "icon").Add<Image>();  // the target, no handler itself
  ui.Frame();

  Input::PointerMove(kMiddle);
  ui.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"card:enter"}));
  log.clear();
  // The pointer is already over the card, so the tap brings no second enter, and the release no
  // exit.
  ui.Tap(kMiddle);
  EXPECT_EQ(log, (std::vector<std::string>{"card:down", "card:up", "card:click"}));
  log.clear();
  Input::PointerMove({10, 10});
  ui.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"card:exit"}));
}

TEST(UIInput, SwitchingTheDispatcherOffMidPressReleasesWithoutAClick) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  int clicks = 0;
  Button& b = ui.Button(canvas, {0, 0}, &clicks);
  Input::PointerDown(kMiddle);
  ui.Frame();
  EXPECT_TRUE(b.IsPressed());
  auto& dispatcher = ui.S().System<UIInputDispatcher>();
  // Takes effect inside the call: the press is dropped without waiting for a frame.
  dispatcher.SetEnabled(false);
  EXPECT_FALSE(b.IsPressed());
  // Back on before the release, so the missing click comes from the dropped press and not from a
  // dispatcher that is off.
  dispatcher.SetEnabled(true);
  Input::PointerUp(kMiddle);
  ui.Frame();
  EXPECT_EQ(clicks, 0);
}

TEST(UIInput, ANonInteractableButtonDimsItsImage) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  Button& b = ui.Button(canvas, {0, 0}, nullptr);
  Image& image = *b.GetObject().Get<Image>();
  image.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  ui.Frame();
  EXPECT_EQ(image.DrawColor(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));

  auto& group = canvas.Add<UIGroup>(UIGroupDef{.interactable = false});
  // No frame is needed after adding the group: DrawColor() answers with the dimmed colour at once.
  glm::vec4 dimmed = image.DrawColor();
  EXPECT_LT(dimmed.a, 1.0f);
  EXPECT_LT(dimmed.r, 1.0f);
  // The draw list, which walks the groups itself, draws the same colour.
  UIDrawList list;
  list.Build(ui.S());
  ASSERT_EQ(list.Items().size(), 1u);
  EXPECT_EQ(list.Items()[0].color, dimmed);
  // The group allows taps again before the button's own flag is cleared, so the dimming now has a
  // single, different cause, and it gives the same colour.
  group.SetInteractable(true);
  b.SetInteractable(false);
  EXPECT_EQ(image.DrawColor(), dimmed);
}

TEST(UIInput, ADragInsideAScrollViewScrollsAndClicksNothing) {
  UIScene ui;
  auto& canvas = ui.Canvas();
  // A 400 x 400 viewport over a 400 x 1200 content, top aligned (position 1).
  auto& view = ui.Rect(canvas, {.sizeDelta = {400, 400}}, "view");
  view.Add<Image>();
  auto& content = ui.Rect(view,
                          {.sizeDelta = {400, 1200},
                           .pivot = {0.5f, 1.0f},
                           .anchorMin = {0.5f, 1.0f},
                           .anchorMax = {0.5f, 1.0f}},
                          "content");
  auto& scroll = view.Add<ScrollView>(
      ScrollViewDef{.content = content.Get<RectTransform>(), .decelerationRate = 0});
  int clicks = 0;
  // A button at the top of the content, inside the viewport.
  auto& row = ui.Rect(content,
                      {.anchoredPosition = {0, -100},
                       .sizeDelta = {300, 100},
                       .anchorMin = {0.5f, 1.0f},
                       .anchorMax = {0.5f, 1.0f}},
                      "row");
  row.Add<Image>();
  row.Add<Button>().AddListener([&] { ++clicks; });
  ui.Frame();
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);

  // The row's centre is 100 below the content's top, and the viewport's top is 200 above the
  // middle, so the button spans +50 to +150 here.
  ui.Tap(kMiddle + glm::vec2(0, 100));
  EXPECT_EQ(clicks, 1);

  // Dragging up by 400 pixels shows content further down: half of the 800 range.
  ui.Drag(kMiddle + glm::vec2(0, 100), kMiddle + glm::vec2(0, 500));
  // The drag starts on the button, and the row rises with the pointer by the same 400, yet the
  // count stays at 1: once a press scrolls the view, its release is no click.
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-3f);
  // Past the end it stops at the bottom.
  ui.Drag(kMiddle, kMiddle + glm::vec2(0, 900));
  // Only 400 of the range were left, so 500 of this drag's 900 pixels are cut off.
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.0f, 1e-4f);

  // Position 1 lines up the top edges and 0 the bottom edges. The rects are read with no frame in
  // between, so the move has to show at once.
  scroll.SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(content.Get<RectTransform>()->CanvasRect().Max().y,
              view.Get<RectTransform>()->CanvasRect().Max().y, 1e-3f);
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content.Get<RectTransform>()->CanvasRect().min.y,
              view.Get<RectTransform>()->CanvasRect().min.y, 1e-3f);
}

/*
 * Builds the pause and result screens and connects their buttons to the run. BuildRunEnd makes the
 * TimeScaleManager first, because the HUD and pause buttons call it through captured references;
 * the result panel's button calls the GameController in the same way. Both objects must outlive
 * the buttons. The canvases are stacked by sort order: pause at 40, HUD buttons at 45, result at
 * 50. The panels are built complete and then switched off, and the controller, the manager and
 * CanvasWinLoseHolder keep pointers for showing and filling them later.
 */
#include "scenes/RunEndBuild.h"

#include <functional>

#include "game/GamePalette.h"
#include "game/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "run/CanvasWinLoseHolder.h"
#include "run/ForwardSpeedLook.h"
#include "run/GameController.h"
#include "run/TimeScaleManager.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"
#include "scenes/RunPictures.h"
#include "scenes/TransitionBuild.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

const glm::vec2 kMiddle{0.5f, 0.5f};

// A coloured button with a caption; `click` runs on every tap.
dh::Button& MakeButton(Scene& s, SceneObject& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size, const char* caption, float fontSize,
                       glm::vec4 color, std::function<void()> click) {
  SceneObject& o = UiObject(s, name, parent);
  Rect(o, anchor, pos, size);
  // The image gives the button its colour and its touch area; the caption is a child of the same
  // size.
  o.Add<dh::Image>(dh::ImageDef{.color = color});
  dh::Button& button = o.Add<dh::Button>();
  button.AddListener(std::move(click));
  Label(s, o, "Caption", kMiddle, {0, 0}, size, caption, fontSize);
  return button;
}

// A full-screen rectangle under `parent`.
dh::RectTransform& Stretch(SceneObject& o) {
  // Anchors on opposite corners with a zero size delta make the rectangle as large as its parent,
  // whatever the canvas size.
  return o.Add<dh::RectTransform>(dh::RectTransformDef{
      .sizeDelta = {0, 0}, .pivot = {0.5f, 0.5f}, .anchorMin = {0, 0}, .anchorMax = {1, 1}});
}

// A reward row: an icon, its name and its value, off until the panel shows it.
dh::UIGroup& RewardRow(Scene& s, SceneObject& panel, const char* name, float y, const char* title,
                       dh::PictureId icon, dh::Text*& value, const char* valueText) {
  SceneObject& row = UiObject(s, name, panel);
  Rect(row, kMiddle, {0, y}, {760, 130});
  // Neither the row's background nor its icon is a raycast target, so a row does not take touches.
  row.Add<dh::Image>(dh::ImageDef{.color = {1.0f, 1.0f, 1.0f, 0.08f}, .raycastTarget = false});
  SceneObject& iconObj = UiObject(s, "Icon", row);
  Rect(iconObj, {0, 0.5f}, {85, 0}, {96, 96});
  iconObj.Add<dh::Image>(dh::ImageDef{.picture = icon, .raycastTarget = false});
  Label(s, row, "Title", {0, 0.5f}, {330, 0}, {300, 80}, title, 44, dh::TextAlignment::MiddleLeft);
  // `value` refers to the caller's pointer, so this line stores the label in the holder, where the
  // number can be rewritten later.
  value = &Label(s, row, "Value", {1, 0.5f}, {-130, 0}, {220, 80}, valueText, 58,
                 dh::TextAlignment::MiddleRight, GamePalette::kGold);
  dh::UIGroup& group = row.Add<dh::UIGroup>();
  // Only the row object is switched off. The returned group still points at it, so whoever shows
  // the row must switch the object on as well as use the group.
  row.SetActive(false);
  return group;
}

// Pause and fast-forward sit on a canvas of their own over the pause panel: fast-forward and
// the pause toggle still take presses while the panel is up. The result panel covers them.
void BuildHudButtons(Scene& s, TimeScaleManager& tsm) {
  SceneObject& hud = s.CreateObject("HudButtons");
  hud.SetLayer(dh::Layers::kUI);
  hud.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = 45});
  const glm::vec2 topLeft{0.0f, 1.0f};
  const glm::vec4 dark{0.1f, 0.12f, 0.16f, 0.85f};
  MakeButton(s, hud, "PauseButton", topLeft, {85, -95}, {130, 130}, "II", 64, dark, [&tsm] {
    tsm.PlayClip();
    tsm.PauseGame();
  });
  dh::Button& forward =
      MakeButton(s, hud, "ForwardButton", topLeft, {85, -240}, {130, 110}, ">>", 56, dark, [&tsm] {
        tsm.PlayClip();
        tsm.SetForwardSpeed();
      });
  // The look needs the image MakeButton put on the same object. Its normal colour is the one the
  // button was built with; change both through `dark`, or the button's look will not match its
  // starting colour.
  ForwardSpeedLook& look = forward.GetObject().Add<ForwardSpeedLook>();
  look.image = forward.GetObject().Get<dh::Image>();
  look.normalColor = dark;
}

// Returns the PauseObject and not its canvas. The canvas stays on, and the TimeScaleManager shows
// or hides only this child, which carries the dimming image, the box and the buttons.
SceneObject& BuildPausePanel(Scene& s, TimeScaleManager& tsm) {
  SceneObject& canvas = s.CreateObject("PauseCanvas");
  canvas.SetLayer(dh::Layers::kUI);
  canvas.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = 40});
  SceneObject& pause = UiObject(s, "PauseObject", canvas);
  Stretch(pause);
  // Dims the road and takes every touch the panel's buttons do not.
  pause.Add<dh::Image>(dh::ImageDef{.color = {0.0f, 0.0f, 0.0f, 0.6f}});
  SceneObject& box = UiObject(s, "Box", pause);
  Rect(box, kMiddle, {0, 0}, {800, 800});
  box.Add<dh::Image>(dh::ImageDef{.color = {0.12f, 0.13f, 0.18f, 0.97f}});
  Label(s, box, "Title", kMiddle, {0, 270}, {700, 120}, "PAUSED", 100);
  MakeButton(s, box, "ContinueButton", kMiddle, {0, 40}, {560, 150}, "CONTINUE", 64,
             {0.2f, 0.65f, 0.3f, 1.0f}, [&tsm] {
               tsm.PlayClip();
               tsm.Continue();
             });
  MakeButton(s, box, "GiveUpButton", kMiddle, {0, -170}, {560, 150}, "GIVE UP", 64,
             {0.75f, 0.2f, 0.18f, 1.0f}, [&tsm] {
               tsm.PlayClip();
               tsm.GoToMenu();
             });
  Label(s, box, "GiveUpNote", kMiddle, {0, -305}, {720, 70},
        "Giving up ends the run with no reward.", 38, dh::TextAlignment::Center,
        {0.8f, 0.8f, 0.85f, 1.0f});
  // Switched off after the children are built, so the run starts with the panel hidden.
  pause.SetActive(false);
  return pause;
}

// Everything hangs from one root that carries both the UIGroup and the CanvasWinLoseHolder. The
// controller keeps a pointer to each, and the holder gets pointers to the banners, rows, note and
// sounds. A part added here must also be set in the holder if the result is to control it.
void BuildResultPanel(Scene& s, GameController& gc) {
  const dh::SoundBank& bank = GameSounds::Bank();
  SceneObject& canvas = s.CreateObject("ResultCanvas");
  canvas.SetLayer(dh::Layers::kUI);
  canvas.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = 50});
  SceneObject& root = UiObject(s, "CG_CanvasHolder", canvas);
  Stretch(root);
  root.Add<dh::Image>(dh::ImageDef{.color = {0.02f, 0.02f, 0.04f, 0.75f}});
  gc.CG_CanvasHolder = &root.Add<dh::UIGroup>();
  CanvasWinLoseHolder& holder = root.Add<CanvasWinLoseHolder>();
  gc.CanvasHolder = &holder;

  SceneObject& panel = UiObject(s, "Panel", root);
  Rect(panel, kMiddle, {0, 0}, {900, 1300});
  panel.Add<dh::Image>(dh::ImageDef{.color = {0.1f, 0.11f, 0.15f, 1.0f}});

  // Win banners: the level reached and the mission.
  SceneObject& levelUp = UiObject(s, "LevelUp", panel);
  Rect(levelUp, kMiddle, {0, 500}, {800, 220});
  Label(s, levelUp, "Title", kMiddle, {0, 55}, {800, 100}, "LEVEL UP!", 90,
        dh::TextAlignment::Center, GamePalette::kGold);
  Label(s, levelUp, "LevelCaption", kMiddle, {-60, -50}, {260, 80}, "LEVEL", 56);
  // The number is a label apart from its caption, so it can be rewritten alone; "1" is only the
  // text it starts with.
  holder.LevelText = &Label(s, levelUp, "LevelText", kMiddle, {110, -50}, {160, 90}, "1", 76,
                            dh::TextAlignment::Center, GamePalette::kGold);
  levelUp.SetActive(false);
  holder.LevelUp = &levelUp;

  SceneObject& mission = UiObject(s, "MissionComplete", panel);
  Rect(mission, kMiddle, {0, 320}, {800, 110});
  Label(s, mission, "Title", kMiddle, {0, 0}, {800, 110}, "MISSION COMPLETE", 70,
        dh::TextAlignment::Center, {0.45f, 0.9f, 0.45f, 1.0f});
  mission.SetActive(false);
  holder.MissionComplete = &mission;

  SceneObject& defeat = UiObject(s, "DefeatHUD", panel);
  // At y 420 and 200 high, this banner overlaps both win banners (LevelUp at 500, MissionComplete
  // at 320), so the banners of a win and of a loss must not be on together.
  Rect(defeat, kMiddle, {0, 420}, {800, 200});
  Label(s, defeat, "Title", kMiddle, {0, 0}, {800, 160}, "DEFEAT", 130, dh::TextAlignment::Center,
        {0.95f, 0.25f, 0.2f, 1.0f});
  defeat.SetActive(false);
  holder.DefeatHUD = &defeat;

  // The rows; a win's third row keeps its scene text, a loss writes "0 XP" into it.
  const RunPictures pics = RunPictures::Register();
  // The rows are 130 high and 150 apart, at 150, 0 and -150, which leaves a gap of 20 between
  // them. A fourth row at the same step would stand at -300, close to the button at -430.
  holder.Item01 =
      &RewardRow(s, panel, "Item01", 150, "COINS", pics.coins, holder.Item01_Value, "0");
  holder.Item02 = &RewardRow(s, panel, "Item02", 0, "GAS", pics.fuelCan, holder.Item02_Value, "0");
  holder.Item03 = &RewardRow(s, panel, "Item03", -150, "EXPERIENCE", pics.levelUp,
                             holder.Item03_Value, "+1 LEVEL");

  // Given up, the rows stay away (they wait on game time, which stands): a note takes their place.
  SceneObject& note = UiObject(s, "GaveUpNote", panel);
  Rect(note, kMiddle, {0, 20}, {780, 420});
  note.Add<dh::Image>(dh::ImageDef{.color = {1.0f, 1.0f, 1.0f, 0.06f}, .raycastTarget = false});
  // The text starts empty, so it has to be written before the note is shown.
  holder.GaveUpText = &Label(s, note, "Text", kMiddle, {0, 0}, {740, 380}, "", 54,
                             dh::TextAlignment::Center, {0.9f, 0.9f, 0.94f, 1.0f});
  note.SetActive(false);
  holder.GaveUpNote = &note;

  // The double-reward controls stay empty: the game has no rewarded ads, and a second button
  // that only did what CONTINUE does said nothing a player could use.
  holder.WinDoubleReward = &UiObject(s, "WinDoubleReward", mission);
  holder.LoseDoubleReward = &UiObject(s, "LoseDoubleReward", defeat);

  MakeButton(s, panel, "LoadMainMenuButton", kMiddle, {0, -430}, {560, 150}, "CONTINUE", 66,
             {0.2f, 0.55f, 0.9f, 1.0f}, [&gc] {
               gc.PlayClickSFX();
               gc.LoadMainMenu();
             });

  // The win sound has a source of its own under the root, already loaded with its clip, while the
  // defeat sound is handed over as a clip only.
  holder.WinAS = &MakeEmpty(s, "WinAS", &root, {})
                      .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("win")});
  holder.DefeatClip = bank.Clip("defeat");
  // A pop that overshoots a little before it settles.
  holder.ease = dh::AnimationCurve(
      {{0.0f, 0.0f, 0.0f, 2.6f}, {0.6f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  // The root goes off last, which hides the whole panel at once; the canvas above it stays on.
  root.SetActive(false);
}

}  // namespace

void BuildRunEnd(Scene& s, RunBuild& b) {
  // The controller must already exist, because the panel and the transition are written straight
  // into it.
  GameController& gc = *b.gc;
  SceneObject& tsmObj = s.CreateObject("TimeScaleManager");
  TimeScaleManager& tsm = tsmObj.Add<TimeScaleManager>();
  tsm.MyAs =
      &tsmObj.Add<dh::AudioSource>(dh::AudioSourceDef{.clip = GameSounds::Bank().Clip("click")});

  // Without a HUD the pause and fast-forward buttons are left out, but the pause panel is still
  // built and connected.
  if (b.hud) BuildHudButtons(s, tsm);
  tsm.PauseObject = &BuildPausePanel(s, tsm);
  BuildResultPanel(s, gc);
  gc.TM = &BuildTransition(s);
}

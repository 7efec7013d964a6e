/*
 * Lays out the HUD canvas and a second canvas for zombie health bars from the HUD content, and
 * leaves pointers to the widgets where the running game will look for them: in the RunBuild, in
 * its game controller and in components added here. The content, the game controller and the
 * camera must already be in the RunBuild, as they are used without a check. BuildHud runs the
 * steps in a fixed order; the wave title has to come before the banner, which takes over the
 * title's text and note.
 */
#include "scenes/BuildHud.h"

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "puzzle/PuzzleHud.h"
#include "run/GameController.h"
#include "run/TopBarRows.h"
#include "run/WaveBanner.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"
#include "scenes/RunPictures.h"
#include "zombies/CanvasHPBARS_Manager.h"
#include "zombies/HPBAR.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

using Hud = HudContent;

// Rect is called without a pivot and so uses the middle one: the box's position says where its
// centre lies from the anchor, not a corner.
dh::RectTransform& Place(SceneObject& o, const Hud::Box& box) {
  return Rect(o, box.anchor, box.position, box.size);
}

dh::Text& MakeLabel(Scene& s, SceneObject& parent, const char* name, const Hud::Label& l,
                    const char* text, dh::TextAlignment align = dh::TextAlignment::Center) {
  return Label(s, parent, name, l.box.anchor, l.box.position, l.box.size, text, l.fontSize, align,
               l.color);
}

// Full unless told otherwise, which suits hit points and fuel. The distance and fight bars pass 0
// because they fill up from empty.
dh::Slider& MakeBar(Scene& s, SceneObject& parent, const char* name, const Hud::Bar& bar,
                    float value = 1.0f) {
  return Bar(s, parent, name, bar.box.anchor, bar.box.position, bar.box.size, bar.color, value);
}

// Icons are not raycast targets, so they do not catch taps meant for something beneath them.
dh::Image& MakeIcon(Scene& s, SceneObject& parent, const char* name, const Hud::Box& box,
                    dh::PictureId picture) {
  SceneObject& o = UiObject(s, name, parent);
  Place(o, box);
  return o.Add<dh::Image>(dh::ImageDef{.picture = picture, .raycastTarget = false});
}

// A box of its own whose alpha a component turns up and down.
dh::UIGroup& MakeGroup(Scene& s, SceneObject& parent, const char* name, const Hud::Box& box,
                       float alpha) {
  // A group at alpha 0 is still an active object, so blocksRaycasts is off to keep an unseen box
  // from swallowing taps.
  SceneObject& o = UiObject(s, name, parent);
  Place(o, box);
  return o.Add<dh::UIGroup>(dh::UIGroupDef{.alpha = alpha, .blocksRaycasts = false});
}

// A canvas has no parent, and its sort order places it among the others: the HUD uses 10 and the
// health bars 5.
SceneObject& MakeCanvas(Scene& s, const char* name, int sortOrder) {
  SceneObject& o = s.CreateObject(name);
  o.SetLayer(dh::Layers::kUI);
  o.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = sortOrder});
  return o;
}

// The balls at the right; in the middle the distance row while driving, the fight row while a
// wave attacks (TopBarRows swaps them).
void BuildTopBar(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h,
                 const RunPictures& pics) {
  SceneObject& topBar = UiObject(s, "CG_TOP_UI", canvas);
  Place(topBar, h.topBar);
  b.gc->CG_TOP_UI = &topBar.Add<dh::UIGroup>();
  MakeIcon(s, topBar, "BallsIcon", h.ballsIcon, pics.ball);
  b.gc->BallsText =
      &MakeLabel(s, topBar, "BallsText", h.ballsText, "0", dh::TextAlignment::MiddleLeft);
  MakeLabel(s, topBar, "BallsCaption", h.ballsCaption, "BALLS");

  // The component is added before its rows exist; its five pointers are filled in as each piece
  // below is made.
  TopBarRows& rows = topBar.Add<TopBarRows>();
  dh::UIGroup& distance = MakeGroup(s, topBar, "DistanceRow", h.distanceRow, 1.0f);
  // Goes to the RunBuild, unlike the fight slider further down, which TopBarRows holds itself.
  b.distanceSlider = &MakeBar(s, distance.GetObject(), "DistanceSlider", h.distanceSlider, 0.0f);
  MakeIcon(s, distance.GetObject(), "FlagIcon", h.flagIcon, pics.flag);
  MakeLabel(s, distance.GetObject(), "DistanceCaption", h.distanceCaption, "NEXT STOP",
            dh::TextAlignment::MiddleLeft);
  b.distanceText = &MakeLabel(s, distance.GetObject(), "DistanceText", h.distanceText, "999m",
                              dh::TextAlignment::MiddleRight);
  rows.distanceRow = &distance;

  // Starts at alpha 0 while the distance row starts at 1, so the two rows, which share the middle
  // of the bar, are not both visible at first.
  dh::UIGroup& fight = MakeGroup(s, topBar, "FightRow", h.fightRow, 0.0f);
  MakeIcon(s, fight.GetObject(), "SkullIcon", h.skullIcon, pics.skull);
  rows.fightSlider = &MakeBar(s, fight.GetObject(), "FightSlider", h.fightSlider, 0.0f);
  rows.fightText = &MakeLabel(s, fight.GetObject(), "FightText", h.fightText, "");
  rows.fightRow = &fight;
}

// Returns the note under the title.
dh::Text& BuildWaveTitle(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& wave = UiObject(s, "CGWaveText", canvas);
  Place(wave, h.wave);
  b.gc->CGWaveText = &wave.Add<dh::UIGroup>();
  b.gc->WaveTitleText = &MakeLabel(s, wave, "WaveTitleText", h.waveTitle, "WAVE 1/15");
  // The title already shows the number: the number alone is kept up to date, never shown.
  b.gc->WaveNumber = &MakeLabel(s, wave, "WaveNumber", h.waveTitle, "1");
  b.gc->WaveNumber->GetObject().SetActive(false);
  // The controller gets no pointer to the note. Returning it is how BuildHud passes it on to the
  // banner.
  return MakeLabel(s, wave, "WaveNote", h.waveNote, "");
}

// Besides its own two texts the banner gets hold of the standing wave title and its note, so it
// can act on both places.
void BuildWaveBanner(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h, dh::Text& note) {
  dh::UIGroup& group = MakeGroup(s, canvas, "WaveBanner", h.waveBanner, 0.0f);
  WaveBanner& banner = group.GetObject().Add<WaveBanner>();
  banner.group = &group;
  banner.title = &MakeLabel(s, group.GetObject(), "BannerTitle", h.bannerTitle, "");
  banner.subtitle = &MakeLabel(s, group.GetObject(), "BannerSubtitle", h.bannerSubtitle, "");
  banner.titleColor = h.bannerTitle.color;
  banner.finalColor = h.bannerFinalColor;
  // Copied from the controller, so BuildWaveTitle must have set it by now.
  banner.waveTitle = b.gc->WaveTitleText;
  banner.waveNote = &note;
  // The colour comes from the content, not from the text, so the banner knows the title's normal
  // colour whatever the text shows later.
  banner.waveTitleColor = h.waveTitle.color;
  banner.holdSec = h.bannerHoldSec;
  banner.fadeSec = h.bannerFadeSec;
}

void BuildCarStats(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h,
                   const RunPictures& pics) {
  SceneObject& stats = UiObject(s, "HUD_STATS", canvas);
  // The controller holds the rect here and for the items bar, but a UIGroup for the top bar and
  // the wave title, so these two have no group alpha to fade.
  b.gc->HUD_STATS = &Place(stats, h.stats);
  MakeIcon(s, stats, "HpIcon", h.hpIcon, pics.heart);
  b.hpSlider = &MakeBar(s, stats, "HpSlider", h.hpSlider);
  b.healthText = &MakeLabel(s, stats, "HealthText", h.healthText, "100/100");
  MakeIcon(s, stats, "FuelIcon", h.fuelIcon, pics.fuelCan);
  b.fuelSlider = &MakeBar(s, stats, "FuelSlider", h.fuelSlider);
  b.fuelText = &MakeLabel(s, stats, "FuelText", h.fuelText, "100/100");
  SceneObject& noFuel = UiObject(s, "NoFuelObject", stats);
  Place(noFuel, h.lowFuel.box);
  // The text sits on the object itself, so switching the one object kept in b.noFuel shows or
  // hides the whole warning.
  noFuel.Add<dh::Text>(dh::TextDef{
      .text = "LOW FUEL", .fontSize = h.lowFuel.fontSize, .color = h.lowFuel.color, .bold = true});
  noFuel.SetActive(false);
  b.noFuel = &noFuel;
}

void BuildItemsBar(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& items = UiObject(s, "HUD_ITEMS", canvas);
  b.gc->HUD_ITEMS = &Place(items, h.items);
  // Centres the row on the bar. With 4 slots spaced 90 apart, first is -3 * 0.5 * 90 = -135 and
  // the slots land at -135, -45, 45 and 135. A single slot lands at 0, and with no slots the loop
  // does not run.
  const float first = -(h.itemSlots - 1) * 0.5f * h.slotSpacing;
  for (int i = 0; i < h.itemSlots; ++i) {
    SceneObject& slot = UiObject(s, "ItemSlot", items);
    Rect(slot, glm::vec2(0.5f), {first + i * h.slotSpacing, 0}, h.slotSize);
    slot.Add<dh::Image>(dh::ImageDef{.color = h.slotColor, .raycastTarget = false});
  }
}

// The later phases fill it in.
void BuildOfferPanel(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& offer = UiObject(s, "CG_Upgrades_Panels", canvas);
  Place(offer, h.offer);
  b.gc->CG_Upgrades_Panels = &offer.Add<dh::UIGroup>();
  // Hidden by being inactive, not by alpha: raising the group's alpha alone will not bring the
  // panel up, it must be activated too.
  offer.SetActive(false);
}

// While the board is up the top bar is away: the balls and hit points show above the board,
// and a hint asks for the tap while the arm sweeps.
void BuildPuzzleHud(Scene& s, SceneObject& canvas, const Hud& h, const RunPictures& pics) {
  // Added to the canvas and not to one of its groups, so the component stays on an active object
  // whatever happens to the totals and the hint.
  PuzzleHud& hud = canvas.Add<PuzzleHud>();
  dh::UIGroup& totals = MakeGroup(s, canvas, "PuzzleTotals", h.puzzleTotals, 0.0f);
  MakeIcon(s, totals.GetObject(), "HeartIcon", h.puzzleHeartIcon, pics.heart);
  hud.hpText = &MakeLabel(s, totals.GetObject(), "HpText", h.puzzleHpText, "",
                          dh::TextAlignment::MiddleLeft);
  MakeIcon(s, totals.GetObject(), "BallIcon", h.puzzleBallIcon, pics.ball);
  hud.ballsText = &MakeLabel(s, totals.GetObject(), "BallsText", h.puzzleBallsText, "",
                             dh::TextAlignment::MiddleLeft);
  hud.totals = &totals;

  dh::UIGroup& hint = MakeGroup(s, canvas, "TapHint", h.tapHint.box, 0.0f);
  // The pill is on the group's own object and the label is its child, so one alpha fades both
  // together.
  hint.GetObject().Add<dh::Image>(dh::ImageDef{
      .picture = dh::PictureLibrary::Register(
          "run.hintPill",
          dh::PictureDef{.shape = dh::PictureShape::RoundedRect, .cornerRadius = 0.5f}),
      .color = h.tapHint.color,
      .raycastTarget = false});
  MakeLabel(s, hint.GetObject(), "TapText", h.tapText, "TAP TO DROP");
  hud.hint = &hint;
  // A height on the board, not on the canvas, handed over beside the hint it belongs to.
  hud.hintBoardY = h.tapHintBoardY;
}

// Zombie health bars sit on their own canvas, under the HUD.
void BuildHealthBars(Scene& s, RunBuild& b, const Hud& h) {
  SceneObject& barsObj = MakeCanvas(s, "CanvasHPBARS", 5);
  b.bars = &barsObj.Add<CanvasHPBARS_Manager>();
  // Takes the camera as it stands at this moment; one put in the RunBuild later would not reach
  // the bars.
  b.bars->cam = b.cam;
  b.bars->aboveTarget = h.healthBarAbove;
  b.bars->overlapAlpha = h.healthBarOverlapAlpha;
  // The bars are a pool made up front, so that showing one during a fight needs no new objects.
  // The content sets how many there are.
  for (int i = 0; i < b.content->healthBars; ++i) {
    SceneObject& barObj = UiObject(s, "HPBAR", barsObj);
    HPBAR& bar = barObj.Add<HPBAR>();
    // Anchored to the canvas's {0, 0} corner, so a bar's position counts from that corner and not
    // from the middle as the HUD boxes may.
    bar.myRect = &Rect(barObj, {0, 0}, {0, 0}, h.healthBarSize);
    bar.myGroup = &barObj.Add<dh::UIGroup>(dh::UIGroupDef{.blocksRaycasts = false});
    bar.mySlider = &MakeBar(s, barObj, "Slider", h.healthBarSlider);
    bar.LevelText = &MakeLabel(s, barObj, "LevelText", h.healthBarLevel, "1");
    bar.HpText = &MakeLabel(s, barObj, "HpText", h.healthBarHp, "250");
    // Each bar waits inactive, yet stays reachable through the manager's list.
    barObj.SetActive(false);
    b.bars->hpBars.push_back(&bar);
  }
}

}  // namespace

void BuildHud(Scene& s, RunBuild& b) {
  const Hud& h = b.content->hud;
  // Registered once here and shared by the top bar, the car's bars and the puzzle totals, which
  // reuse the ball and the heart.
  const RunPictures pics = RunPictures::Register();
  SceneObject& canvas = MakeCanvas(s, "HUD", 10);
  b.hud = &canvas;
  BuildTopBar(s, b, canvas, h, pics);
  dh::Text& note = BuildWaveTitle(s, b, canvas, h);
  BuildWaveBanner(s, b, canvas, h, note);
  BuildCarStats(s, b, canvas, h, pics);
  BuildItemsBar(s, b, canvas, h);
  BuildOfferPanel(s, b, canvas, h);
  BuildPuzzleHud(s, canvas, h, pics);
  BuildHealthBars(s, b, h);
  // The list holds addresses so that the loop changes the controller's own two templates. Looping
  // over the values would set the merge rules on copies and lose them.
  for (dh::DamagePopupTemplate* look : {&b.gc->DamageTextPopUp, &b.gc->CriticalDamageTextPopUp}) {
    look->mergeRadius = h.damageMergeRadius;
    look->mergeWindowSec = h.damageMergeWindowSec;
  }
}

/*
 * Builds two UI canvases from the HudContent layout, one for the run's HUD and one for the
 * zombies' health bars. BuildHud makes the HUD canvas and passes it to one function per panel;
 * each stores the widgets that change during play in the GameController or in RunBuild. b.content,
 * b.gc and b.cam must already be set, so this slice follows BuildCore.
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
#include "run/GameController.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"
#include "zombies/CanvasHPBARS_Manager.h"
#include "zombies/HPBAR.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

using Hud = HudContent;

// Returns the rectangle because some callers, such as the stats and items panels, keep it in the
// controller.
dh::RectTransform& Place(SceneObject& o, const Hud::Box& box) {
  return Rect(o, box.anchor, box.position, box.size);
}

dh::Text& MakeLabel(Scene& s, SceneObject& parent, const char* name, const Hud::Label& l,
                    const char* text, dh::TextAlignment align = dh::TextAlignment::Center) {
  return Label(s, parent, name, l.box.anchor, l.box.position, l.box.size, text, l.fontSize, align,
               l.color);
}

dh::Slider& MakeBar(Scene& s, SceneObject& parent, const char* name, const Hud::Bar& bar,
                    float value = 1.0f) {
  return Bar(s, parent, name, bar.box.anchor, bar.box.position, bar.box.size, bar.color, value);
}

// A canvas with a higher sortOrder is drawn on top: the HUD uses 10 and the health bars 5, so a
// bar never covers the HUD.
SceneObject& MakeCanvas(Scene& s, const char* name, int sortOrder) {
  SceneObject& o = s.CreateObject(name);
  o.SetLayer(dh::Layers::kUI);
  o.Add<dh::Canvas>(dh::CanvasDef{.sortOrder = sortOrder});
  return o;
}

void BuildTopBar(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& topBar = UiObject(s, "CG_TOP_UI", canvas);
  Place(topBar, h.topBar);
  b.gc->CG_TOP_UI = &topBar.Add<dh::UIGroup>();
  b.gc->BallsText =
      &MakeLabel(s, topBar, "BallsText", h.ballsText, "0", dh::TextAlignment::MiddleRight);
  // Distance starts empty at 0, while the health and fuel bars below rely on MakeBar's default of
  // 1 and start full.
  b.distanceSlider = &MakeBar(s, topBar, "DistanceSlider", h.distanceSlider, 0.0f);
  b.distanceText = &MakeLabel(s, topBar, "DistanceText", h.distanceText, "999m");
}

void BuildWaveTitle(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& wave = UiObject(s, "CGWaveText", canvas);
  Place(wave, h.wave);
  b.gc->CGWaveText = &wave.Add<dh::UIGroup>();
  b.gc->WaveTitleText = &MakeLabel(s, wave, "WaveTitleText", h.waveTitle, "WAVE 1/15");
  b.gc->WaveNumber = &MakeLabel(s, wave, "WaveNumber", h.waveNumber, "1");
}

void BuildCarStats(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& stats = UiObject(s, "HUD_STATS", canvas);
  b.gc->HUD_STATS = &Place(stats, h.stats);
  b.hpSlider = &MakeBar(s, stats, "HpSlider", h.hpSlider);
  b.healthText = &MakeLabel(s, stats, "HealthText", h.healthText, "100/100");
  b.fuelSlider = &MakeBar(s, stats, "FuelSlider", h.fuelSlider);
  b.fuelText = &MakeLabel(s, stats, "FuelText", h.fuelText, "100/100");
  SceneObject& noFuel = UiObject(s, "NoFuelObject", stats);
  Place(noFuel, h.lowFuel.box);
  noFuel.Add<dh::Text>(dh::TextDef{
      .text = "LOW FUEL", .fontSize = h.lowFuel.fontSize, .color = h.lowFuel.color, .bold = true});
  // The warning is built hidden. b.noFuel keeps the object itself rather than the text, so showing
  // it is a single SetActive.
  noFuel.SetActive(false);
  b.noFuel = &noFuel;
}

void BuildItemsBar(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& items = UiObject(s, "HUD_ITEMS", canvas);
  b.gc->HUD_ITEMS = &Place(items, h.items);
  // Centres the row on the panel: five slots with a spacing of 100 start at -200 and end at 200,
  // and a single slot sits at 0. With no slots the loop does not run and the value goes unused.
  const float first = -(h.itemSlots - 1) * 0.5f * h.slotSpacing;
  for (int i = 0; i < h.itemSlots; ++i) {
    SceneObject& slot = UiObject(s, "ItemSlot", items);
    // Slots are created from left to right under the same name, so their order among the children
    // is what tells them apart.
    Rect(slot, glm::vec2(0.5f), {first + i * h.slotSpacing, 0}, h.slotSize);
    slot.Add<dh::Image>(dh::ImageDef{.color = h.slotColor, .raycastTarget = false});
  }
}

// The later phases fill it in.
void BuildOfferPanel(Scene& s, RunBuild& b, SceneObject& canvas, const Hud& h) {
  SceneObject& offer = UiObject(s, "CG_Upgrades_Panels", canvas);
  Place(offer, h.offer);
  b.gc->CG_Upgrades_Panels = &offer.Add<dh::UIGroup>();
  // The group is added and stored before the panel is switched off, so the controller can reach it
  // while it is hidden.
  offer.SetActive(false);
}

// Zombie health bars sit on their own canvas, under the HUD.
void BuildHealthBars(Scene& s, RunBuild& b, const Hud& h) {
  SceneObject& barsObj = MakeCanvas(s, "CanvasHPBARS", 5);
  b.bars = &barsObj.Add<CanvasHPBARS_Manager>();
  // The bars belong to zombies in the 3D view, so their manager needs the run's main camera, made
  // earlier by BuildCore.
  b.bars->cam = b.cam;
  // The bars are made up front and left inactive, so healthBars sets how many this canvas has to
  // hand out.
  for (int i = 0; i < b.content->healthBars; ++i) {
    SceneObject& barObj = UiObject(s, "HPBAR", barsObj);
    HPBAR& bar = barObj.Add<HPBAR>();
    // Anchored to the canvas corner instead of its centre, so a bar's anchoredPosition counts from
    // that corner.
    bar.myRect = &Rect(barObj, {0, 0}, {0, 0}, h.healthBarSize);
    bar.mySlider = &MakeBar(s, barObj, "Slider", h.healthBarSlider);
    bar.LevelText = &MakeLabel(s, barObj, "LevelText", h.healthBarLevel, "1");
    bar.HpText = &MakeLabel(s, barObj, "HpText", h.healthBarHp, "250");
    barObj.SetActive(false);
    // The manager's list holds plain pointers to components on scene objects, so a bar must not be
    // destroyed while it is listed.
    b.bars->hpBars.push_back(&bar);
  }
}

}  // namespace

// The health bars do not get the HUD canvas, as they build their own.
void BuildHud(Scene& s, RunBuild& b) {
  const Hud& h = b.content->hud;
  SceneObject& canvas = MakeCanvas(s, "HUD", 10);
  b.hud = &canvas;
  BuildTopBar(s, b, canvas, h);
  BuildWaveTitle(s, b, canvas, h);
  BuildCarStats(s, b, canvas, h);
  BuildItemsBar(s, b, canvas, h);
  BuildOfferPanel(s, b, canvas, h);
  BuildHealthBars(s, b, h);
}

/*
 * Turns the saved option IDs and switches into a screen size, a frame cap, audio state and the
 * look of the toggles. At start the full screen size is settled first and the saved values are
 * applied after it; a player's change runs through the same apply and load functions and is then
 * saved. SaveDataManager holds the current values, and the load functions read them from there.
 * The resolution and render switches follow a moment later, in a routine. Missing knobs and audio
 * sources are skipped.
 */
#include "settings/SettingsManager.h"

#include <cmath>

#include "game/GameSettingIds.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderQuality.h"
#include "platform/sdk/Morvane.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"

namespace {

// Knob places on its track, mirrored in x; SetKnob uses the opposite x for the word beside the
// knob.
constexpr glm::vec2 kKnobOn{39.7f, -5.6f};
constexpr glm::vec2 kKnobOff{-39.7f, -5.6f};

// Gives 0 for an ID that is not a level; ResolutionFor takes that as its sign to refuse, so no
// real level may have a factor of 0.
float QualityFactor(int id) {
  SettingsManager::QualityCosts costs;
  return SettingsManager::CostsFor(id, costs) ? costs.factor : 0.0f;
}

// Under the default rounding mode nearbyint sends halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int RoundHalfEven(float v) { return int(std::nearbyint(v)); }

}  // namespace

void SettingsManager::OnCreate() {
  // The flag is class-wide, so the handler needs nothing of this component.
  dh::Morvane::SetInitializationFinishedHandler(&SettingsManager::onInitFinished);
}

// Success wins over the error flag. With neither set, nothing is logged and the class-wide flag
// stays as it was.
void SettingsManager::onInitFinished(bool isInitialized, bool hadError) {
  if (isInitialized)
    IsMorvaneInitialized = true;
  else if (hadError)
    dh::Log::Error("sdk", "Morvane initialization failed with an error.");
}

void SettingsManager::OnStart() {
  // Set before the saved option, so this cap remains when the saved ID is outside the table.
  dh::Screen::targetFrameRate = FPS_Value;
  // A stored width other than 0 means the full size was already recorded, and it is taken over
  // instead of being read from the screen again.
  if (SaveDataManager::ScreenWidth != 0) {
    ScreenWidth = float(SaveDataManager::ScreenWidth);
    ScreenHeight = float(SaveDataManager::ScreenHeight);
  } else {
    // The device's size before any quality level lowered it, once per process.
    ScreenWidth = float(dh::Screen::nativeWidth);
    ScreenHeight = float(dh::Screen::nativeHeight);
    SaveDataManager::ScreenWidth = dh::Screen::nativeWidth;
    SaveDataManager::ScreenHeight = dh::Screen::nativeHeight;
  }
  LoadSavedValues();
}

void SettingsManager::LoadSavedValues() {
  TurnOffQualityToggles();
  TurnOffFPSToggles();
  ActivateSavedValues();
}

void SettingsManager::ActivateSavedValues() {
  // Applied without a commit: what is applied is what was loaded, and a damaged save is not
  // rewritten before the player changes a setting.
  ApplyQuality(SaveDataManager::Quality_ID);
  ApplyFPS(SaveDataManager::FPS_ID);
  // KnobOf gives null for a missing toggle; the music and the listener's volume are still set, and
  // just the drawing is skipped.
  MusicLoad(KnobOf(Music));
  SoundLoad(KnobOf(Sound));
  VibrationLoad(KnobOf(Vibration));
}

// Searches by ID, since the IDs are not a continuous run. For an unknown ID it returns false and
// leaves costs untouched.
bool SettingsManager::CostsFor(int qualityId, QualityCosts& costs) {
  // On a software rasteriser every pixel's shading is the cost: the shadow pass and the edge
  // smoothing stay on the top levels, each lamp and each layer of ground grain is a share of
  // the lit shader, and low drops the rim light and the fine grain too. Medium (the
  // default) looks as the full picture does but for shadows and smoothing.
  struct Level {
    int id;
    QualityCosts costs;
  };
  static constexpr Level kLevels[] = {
      // level                         factor shadows map smoothing lamps grain rim
      {GameSettingIds::kQualityLow, {1.6f, false, 0, false, 1, 1, false}},
      {GameSettingIds::kQualityMedium, {1.4f, false, 0, false, 2, 2, true}},
      {GameSettingIds::kQualityHigh, {1.2f, true, 1024, false, 4, 2, true}},
      {GameSettingIds::kQualityVeryHigh, {1.0f, true, 2048, true, 4, 2, true}},
  };
  for (const Level& level : kLevels)
    if (level.id == qualityId) {
      costs = level.costs;
      return true;
    }
  return false;
}

// These switches are static, so they hold for all rendering and not just for this component's
// scene.
void SettingsManager::ApplyRenderCosts(const QualityCosts& costs) {
  dh::RenderQuality::shadows = costs.shadows;
  dh::RenderQuality::shadowMapSize = costs.shadowMapSize;
  dh::RenderQuality::smoothEdges = costs.smoothEdges;
  dh::RenderQuality::pointLights = costs.pointLights;
  dh::RenderQuality::groundGrain = costs.groundGrain;
  dh::RenderQuality::rimLight = costs.rimLight;
}

// At medium, 1920 by 1080 divided by 1.4 is about 1371.4 by 771.4, which gives 1371 by 771. For an
// unknown ID, w and h are left as they were.
bool SettingsManager::ResolutionFor(int qualityId, int nativeW, int nativeH, int& w, int& h) {
  const float factor = QualityFactor(qualityId);
  if (factor <= 0.0f) return false;
  w = RoundHalfEven(float(nativeW) / factor);
  h = RoundHalfEven(float(nativeH) / factor);
  return true;
}

// Both bounds are checked before the table is indexed, so a damaged saved ID gives 0 instead of a
// read outside it.
int SettingsManager::FrameRateFor(int fpsId) {
  return fpsId >= 0 && fpsId < GameSettingIds::kFpsIdCount ? GameSettingIds::kFrameRates[fpsId] : 0;
}

dh::Image* SettingsManager::KnobOf(dh::Button* toggle) {
  if (!toggle || toggle->GetObject().ChildCount() == 0) return nullptr;
  return toggle->GetObject().Child(0)->Get<dh::Image>();
}

// The range is checked first, then the entry, because the list may hold null for IDs without a
// button.
void SettingsManager::ShowMarker(const std::vector<dh::Button*>& toggles, int val) {
  if (val < 0 || std::size_t(val) >= toggles.size() || !toggles[std::size_t(val)]) return;
  if (dh::SceneObject* marker = toggles[std::size_t(val)]->GetObject().Child(0))
    marker->SetActive(true);
}

void SettingsManager::TurnOffQualityToggles() {
  for (dh::Button* b : QualityToggles)
    if (b && b->GetObject().Child(0)) b->GetObject().Child(0)->SetActive(false);
}

void SettingsManager::TurnOffFPSToggles() {
  for (dh::Button* b : FPS_Toggles)
    if (b && b->GetObject().Child(0)) b->GetObject().Child(0)->SetActive(false);
}

// Shared by loading and by the player's choice. It changes the stored ID only in memory; writing
// the save is left to SetQuality. An unknown ID returns false after the markers are cleared, with
// the resolution and the stored ID unchanged.
bool SettingsManager::ApplyQuality(int val) {
  TurnOffQualityToggles();
  QualityCosts costs;
  if (!CostsFor(val, costs)) return false;
  StartRoutine(ResolutionRoutine(costs));
  SaveDataManager::Quality_ID = val;
  ShowMarker(QualityToggles, val);
  return true;
}

void SettingsManager::SetQuality(int val) {
  // An ID outside the table changes nothing, so there is nothing to save either.
  if (ApplyQuality(val)) SaveManager::SavePrefs();
}

// The costs come by value because the routine outlives ApplyQuality, whose local they are copied
// from. It divides the recorded full size, not the current one, so repeated changes do not add up:
// low after medium on a 1920 by 1080 screen is 1200 by 675. The lower bound of 1 keeps either side
// from rounding to 0.
dh::Routine SettingsManager::ResolutionRoutine(QualityCosts costs) {
  co_await dh::WaitRealtime{0.05f};
  const int w = std::max(1, RoundHalfEven(ScreenWidth / costs.factor));
  const int h = std::max(1, RoundHalfEven(ScreenHeight / costs.factor));
  dh::Screen::SetResolution(w, h, true);
  ApplyRenderCosts(costs);
}

bool SettingsManager::ApplyFPS(int val) {
  TurnOffFPSToggles();
  const int rate = FrameRateFor(val);
  // A rate of 0 marks an unknown option; the current cap and the stored ID stay in force.
  if (rate == 0) return false;
  SaveDataManager::FPS_ID = val;
  dh::Screen::targetFrameRate = rate;
  ShowMarker(FPS_Toggles, val);
  return true;
}

void SettingsManager::SetFPS(int val) {
  if (ApplyFPS(val)) SaveManager::SavePrefs();
}

// Draws one toggle's state: the knob's colour and place, the colour of the track, which is the
// knob's parent, and the word among the track's children. Each part is optional.
void SettingsManager::SetKnob(dh::Image* img, bool on) const {
  if (!img) return;
  img->SetColor(on ? glm::vec4(1.0f) : DisabledColor);
  if (auto* rect = img->GetObject().Get<dh::RectTransform>())
    rect->SetAnchoredPosition(on ? kKnobOn : kKnobOff);
  dh::SceneObject* track = img->GetObject().Parent();
  if (!track) return;
  if (auto* back = track->Get<dh::Image>())
    back->SetColor(on ? EnabledTrackColor : DisabledTrackColor);
  for (dh::SceneObject* child : track->Children()) {
    auto* word = child->Get<dh::Text>();
    // The knob is itself a child of the track; children without a text are passed over.
    if (!word) continue;
    word->SetText(on ? "ON" : "OFF");
    // When on, the knob stands at x 39.7 and the word at -39.7; when off, they swap sides.
    if (auto* rect = child->Get<dh::RectTransform>())
      rect->SetAnchoredPosition({on ? kKnobOff.x : kKnobOn.x, 0.0f});
  }
}

void SettingsManager::MusicBtn(dh::Image* img) {
  // The flag is flipped first, since MusicLoad reads it from SaveDataManager, and the save comes
  // last so that it holds the new value. The sound and vibration buttons keep the same order.
  SaveDataManager::isMusicOn = !SaveDataManager::isMusicOn;
  MusicLoad(img);
  SaveManager::SavePrefs();
}

void SettingsManager::SoundBtn(dh::Image* img) {
  SaveDataManager::isSoundOn = !SaveDataManager::isSoundOn;
  SoundLoad(img);
  SaveManager::SavePrefs();
}

void SettingsManager::VibrationBtn(dh::Image* img) {
  SaveDataManager::isVibrationOn = !SaveDataManager::isVibrationOn;
  VibrationLoad(img);
  SaveManager::SavePrefs();
}

void SettingsManager::MusicLoad(dh::Image* image) {
  const bool on = SaveDataManager::isMusicOn;
  if (MusicAudioSource) MusicAudioSource->SetEnabled(on);
  SetKnob(image, on);
}

void SettingsManager::SoundLoad(dh::Image* image) {
  const bool on = SaveDataManager::isSoundOn;
  // Sound is switched by the listener's volume, whereas music is switched by enabling its own
  // source.
  dh::AudioListener::SetVolume(on ? 1.0f : 0.0f);
  SetKnob(image, on);
}

// Only the knob changes here; the setting itself is the flag in SaveDataManager.
void SettingsManager::VibrationLoad(dh::Image* image) {
  SetKnob(image, SaveDataManager::isVibrationOn);
}

void SettingsManager::PlayUIClickCustom(const dh::AudioClip* clip) {
  if (!UIClickAs) return;
  // A random pitch from 1.0 to 1.2 keeps repeated clicks from sounding identical.
  UIClickAs->SetPitch(dh::Random::Range(1.0f, 1.2f));
  UIClickAs->PlayOneShot(clip);
}

void SettingsManager::TurnOffObject(dh::SceneObject* object) {
  if (object) object->SetActive(false);
}

#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class AudioClip;
class AudioSource;
class Button;
class Image;
}  // namespace dh

// The settings screen: graphics quality (a lower rendering resolution), a frame-rate cap, and
// music, sound and vibration toggles, applied at start and applied and saved on every change.
// Also keeps the class-wide flag of the publisher SDK's start-up. Its object must be active
// when the menu loads, since only its start step applies the saved quality and frame rate; a
// run started directly holds one too, without the screen.
class SettingsManager : public dh::Component {
 public:
  // The publisher's SDK reported a successful start-up; never set back.
  static inline bool IsMorvaneInitialized = false;

  int FPS_Value = 120;  // cap applied at start before the saved option
  // Indexed by quality ID (0, 1, 2 and 5 are levels; 3 and 4 may be null).
  std::vector<dh::Button*> QualityToggles;
  std::vector<dh::Button*> FPS_Toggles;  // indexed by option ID
  dh::Button* Music = nullptr;
  dh::Button* Sound = nullptr;
  dh::Button* Vibration = nullptr;
  glm::vec4 DisabledColor{0.45f, 0.45f, 0.5f, 1.0f};
  // A toggle's track behind the knob, on and off, so that its state reads at a glance; a
  // text among the track's children says it in words ("ON", "OFF") on the side the knob left.
  glm::vec4 EnabledTrackColor{0.3f, 0.78f, 0.35f, 1.0f};
  glm::vec4 DisabledTrackColor{0.08f, 0.08f, 0.1f, 1.0f};
  float ScreenWidth = 0.0f;
  float ScreenHeight = 0.0f;
  dh::AudioSource* UIClickAs = nullptr;
  dh::AudioSource* MusicAudioSource = nullptr;

  void OnCreate() override;
  void OnStart() override;

  void SetQuality(int val);
  void SetFPS(int val);
  void MusicBtn(dh::Image* img);
  void SoundBtn(dh::Image* img);
  void VibrationBtn(dh::Image* img);
  void PlayUIClickCustom(const dh::AudioClip* clip);
  void TurnOffObject(dh::SceneObject* object);

  // What a quality level has the renderer draw: the resolution divisor, the passes it keeps
  // and the shader work it asks for (dh::RenderQuality). False for an ID that is not a level.
  struct QualityCosts {
    float factor = 1.0f;
    bool shadows = true;
    int shadowMapSize = 2048;
    bool smoothEdges = true;
    int pointLights = 4;
    int groundGrain = 2;
    bool rimLight = true;
  };
  static bool CostsFor(int qualityId, QualityCosts& costs);
  // Hands a level's drawing switches (all but the resolution) to the renderer.
  static void ApplyRenderCosts(const QualityCosts& costs);
  // The rendering size of a quality level for a native size (round half to even); false
  // for an ID that is not a level.
  static bool ResolutionFor(int qualityId, int nativeW, int nativeH, int& w, int& h);
  // Frames per second of a frame-rate option, 0 for an ID outside the table.
  static int FrameRateFor(int fpsId);
  // The toggle's knob: the first child's image of a toggle button.
  static dh::Image* KnobOf(dh::Button* toggle);

 private:
  static void onInitFinished(bool isInitialized, bool hadError);
  void LoadSavedValues();
  void TurnOffQualityToggles();
  void TurnOffFPSToggles();
  void ActivateSavedValues();
  void MusicLoad(dh::Image* image);
  void SoundLoad(dh::Image* image);
  void VibrationLoad(dh::Image* image);
  dh::Routine ResolutionRoutine(QualityCosts costs);
  bool ApplyQuality(int val);
  bool ApplyFPS(int val);
  static void ShowMarker(const std::vector<dh::Button*>& toggles, int val);
  void SetKnob(dh::Image* img, bool on) const;
};

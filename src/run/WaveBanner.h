#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Text;
class UIGroup;
}  // namespace dh

// Announces each wave as it comes, over the road: "WAVE 3" or, on the last one, "FINAL WAVE",
// and what comes ("BOSS + 10 ZOMBIES", "3 MINI-BOSSES + 10 ZOMBIES", "6 ZOMBIES"), read from
// the zombies the wave placed. It pops in, holds and fades on game time.
class WaveBanner : public dh::Component {
 public:
  dh::UIGroup* group = nullptr;
  dh::Text* title = nullptr;
  dh::Text* subtitle = nullptr;
  glm::vec4 titleColor{1.0f};
  glm::vec4 finalColor{1.0f};
  dh::Text* waveTitle = nullptr;  // the HUD's lasting "WAVE n/m": in finalColor on the last wave
  dh::Text* waveNote = nullptr;   // under it, while the wave is on: "FINAL WAVE · BOSS" and such
  glm::vec4 waveTitleColor{1.0f};
  float holdSec = 2.0f;
  float fadeSec = 0.5f;

  void OnCreate() override;
  void OnFrame() override;

  // The texts for wave `wave` of `lastWave` with its bosses, mini-bosses and other zombies.
  static void TitleText(int wave, int lastWave, std::string& out);
  static void SubtitleText(int bosses, int miniBosses, int zombies, std::string& out);
  // The note that stays under the wave title through the fight; empty on an ordinary wave.
  static void NoteText(bool last, int bosses, int miniBosses, std::string& out);
  // The wave last announced (0 before the first).
  int AnnouncedWave() const { return announced_; }

 private:
  void Announce();
  void Show(float ageSec);
  int announced_ = 0;
  int placed_ = 0;
  bool noteShown_ = false;  // the run's placed waves when it last announced
  float age_ = -1.0f;       // seconds since the announcement; below 0 nothing shows
  std::string text_;
};

#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dh {
class Slider;
class Text;
class UIGroup;
}  // namespace dh

// The middle of the HUD's top bar: the distance to the next stop while the car drives there,
// the zombies the wave still needs killed while it attacks, and neither in between (a stop
// reached, the puzzle, the card offer, the run's end), where a distance of 0 over a full
// bar said nothing.
class TopBarRows : public dh::Component {
 public:
  enum class Row { None, Distance, Fight };

  dh::UIGroup* distanceRow = nullptr;
  dh::UIGroup* fightRow = nullptr;
  dh::Slider* fightSlider = nullptr;  // the share of the wave still standing
  dh::Text* fightText = nullptr;
  float fadeSec = 0.25f;

  void OnCreate() override;
  void OnFrame() override;

  // The row the run's state asks for now.
  static Row Wanted();
  // "12 ZOMBIES LEFT", "1 ZOMBIE LEFT", or "GET READY" before the wave is placed.
  static void FightText(int left, std::string& out);

 private:
  void ShowFight();
  int shownLeft_ = -1;
  std::string text_;
};

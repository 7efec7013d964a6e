#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dh {
class Text;
class UIGroup;
}  // namespace dh

// What the HUD shows while the puzzle's board is up and the top bar and the car's bars are
// away: the run's balls (growing as the bucket counts them) and the car's hit points, and a
// "TAP TO DROP" hint over the board while the arm sweeps, waiting for the tap.
class PuzzleHud : public dh::Component {
 public:
  dh::UIGroup* totals = nullptr;
  dh::Text* ballsText = nullptr;
  dh::Text* hpText = nullptr;
  dh::UIGroup* hint = nullptr;  // its rectangle is placed over the board each frame
  float hintBoardY = 6.5f;      // board units above the board's middle
  float fadeSec = 0.3f;

  void OnCreate() override;
  void OnFrame() override;

  // The board is up (or coming up) and has not been sent away.
  static bool PuzzleOn();
  // The arm sweeps and a tap would drop its balls.
  static bool WaitingForTap();

 private:
  void UpdateTotals();
  void PlaceHint();
  int shownBalls_ = -1, shownHp_ = -1, shownMaxHp_ = -1;
  std::string text_;
};

#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "puzzle/MultiplierTunables.h"

namespace dh {
class AudioSource;
class SceneObject;
class WorldText;
}  // namespace dh

// A gate of the puzzle board: every ball falling through makes `myValue` new ones, once per
// ball; a sweeping gate stops where its first ball meets it. Its value and sweep come from
// the tunables it inherits.
class Multiplier : public dh::Component, public MultiplierTunables {
 public:
  // --- fields, in declared order ---
  std::vector<dh::SceneObject*> myBalls;
  bool canPlayHaptic = true;
  dh::AudioSource* As = nullptr;
  dh::SceneObject* TextObject = nullptr;
  dh::WorldText* ValueText = nullptr;
  float timer = 0.0f;
  bool canPlaySFX = true;
  int dir = 0;
  // The balls this gate has made in this puzzle, shown as "+N" under its label so that a gate
  // visibly adds to the drop (an "x1" gate's new ball falls where the old one does).
  int ballsMade = 0;
  dh::WorldText* MadeText = nullptr;

  void OnCreate() override;
  // The sweep starts each time the gate's layout is picked.
  void OnEnable() override;
  // The label.
  void OnStart() override;
  // The sound gate's timer.
  void OnFrame() override;
  void OnTriggerEnter2D(dh::Collider2D& other) override;

  void ClearLists();
  void RemoveItem(dh::SceneObject* item);

 private:
  void ActivateMovement();
  void ChooseLeftOrRightSide();
  void MovePlus();
  void MoveMinus();
  void PlaySFX();
  void PlayHaptic();
  dh::Routine PlayHaptics();
  bool Handled(const dh::SceneObject* ball) const;
  void ShowMade();

  std::string label_;
  std::string made_;
};

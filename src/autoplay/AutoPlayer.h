#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/MathUtil.h"

namespace dh {
class Scene;
class SceneObject;
}  // namespace dh

class CardItemHolder;
class GameController;

// A bot that plays the run the way a person would: it looks at what the screen shows and
// presses through the same input queue as a touch, never calling into the game.
//
// Its policy:
// - the puzzle: once the arm has come down and sweeps, it waits a moment of its choosing
//   (drawn from its own seeded generator, within the sweep's first two legs) and taps the
//   board;
// - the card offer: after a short look it buys an affordable card. Policy "weapons-first"
//   (the default) takes the highest rank: a weapon it does not have yet; a heal when the car
//   is below half its hit points; an upgrade of a weapon it has; damage, hit points, critical
//   chance or life steal; anything else; ties go to the dearer card. Policy "greedy" takes the
//   dearest card, ties by rank. Then the upper slot. With nothing affordable it rerolls
//   while a paid reroll leaves enough balls to keep the offer open
//   (GameController::kRerollCloseBelow; at most twice per offer), else it skips.
// Once the run has ended it presses nothing (the result panel has its own hands).
// Same seed and same frame step: the same presses on the same frames.
class AutoPlayer {
 public:
  enum class Policy { WeaponsFirst, Greedy };
  // The policies' names on the command line, the simulator's included.
  static constexpr const char* kWeaponsFirstName = "weapons-first";
  static constexpr const char* kGreedyName = "greedy";
  // The policy named kWeaponsFirstName or kGreedyName; false for another name.
  static bool ParsePolicy(const std::string& name, Policy& out);

  explicit AutoPlayer(std::uint64_t seed, Policy policy = Policy::WeaponsFirst);

  // Looks at the active scene and queues this frame's press or release. Call right before
  // each engine frame.
  void BeforeFrame(const dh::Scene* scene);
  // What it did, for the report.
  int Taps() const { return taps_; }
  int PuzzleTaps() const { return puzzleTaps_; }

 private:
  enum class Offer { Closed, Looking };
  void Press(glm::vec2 screen);
  bool ButtonShown(const dh::SceneObject* o) const;
  void PlayPuzzle(GameController& gc, double now);
  void PlayOffer(GameController& gc, double now);
  // The slot to buy, or nullptr.
  CardItemHolder* ChooseCard(GameController& gc, int balls) const;
  int Rank(GameController& gc, const CardItemHolder& h) const;
  static int ShownNumber(const dh::SceneObject* labelOwner, int fallback);

  Policy policy_;
  std::mt19937 rng_;
  int releaseIn_ = 0;  // frames until the held press is released
  glm::vec2 heldAt_{0.0f};
  double puzzleTapAt_ = -1.0;
  double offerActAt_ = -1.0;
  int rerollsThisOffer_ = 0;
  int taps_ = 0;
  int puzzleTaps_ = 0;
};

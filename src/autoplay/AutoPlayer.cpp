/*
 * Turns what the run shows into pointer presses, one at a time. BeforeFrame first finishes a press
 * still held, then lets the card offer act, and the puzzle only if the offer did not press. Both
 * work by a deadline: drawn when there is something to act on, compared with the clock on later
 * frames and set back to -1 when the chance has gone. They draw from one generator, so changing
 * the order or number of draws shifts the timings that follow.
 */
#include "autoplay/AutoPlayer.h"

#include <charconv>
#include <string>

#include "cards/CardData.h"
#include "cards/CardItemHolder.h"
#include "cards/Upgrade.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "vehicle/CarMovement.h"

namespace {

constexpr int kHoldFrames = 2;  // a tap lasts this many frames
constexpr double kRetapSec = 1.0;
constexpr int kMaxRerollsPerOffer = 2;

bool Active(const dh::SceneObject* o) { return o && o->ActiveInHierarchy(); }

}  // namespace

// The generator is seeded with 32 bits, so the seed's upper half is folded into the lower; without
// that, seeds 0 and 0x100000000 would start the same sequence.
AutoPlayer::AutoPlayer(std::uint64_t seed, Policy policy)
    : policy_(policy), rng_(static_cast<std::uint32_t>(seed ^ (seed >> 32) ^ 0x5eedb07u)) {}

// An unknown name leaves `out` untouched. Play in main.cpp ignores the result and relies on this
// to keep its default.
bool AutoPlayer::ParsePolicy(const std::string& name, Policy& out) {
  if (name == kWeaponsFirstName)
    out = Policy::WeaponsFirst;
  else if (name == kGreedyName)
    out = Policy::Greedy;
  else
    return false;
  return true;
}

void AutoPlayer::BeforeFrame(const dh::Scene* scene) {
  // A press starts with releaseIn_ at 2: the next call counts it to 1, the one after to 0 and lets
  // go. That call returns at once, so a release and a new press never share a frame.
  if (releaseIn_ > 0 && --releaseIn_ == 0) {
    dh::Input::PointerUp(heldAt_);
    return;
  }
  if (releaseIn_ > 0 || !scene) return;
  GameController* gc = GameController::Instance;
  if (!gc) return;
  const double now = dh::Time::unscaledTime;

  // The result panel is another pair of hands' business.
  if (gc->HasRunEnded()) return;
  PlayOffer(*gc, now);
  // A second press here would overwrite heldAt_ and the countdown of the offer's press.
  if (releaseIn_ == 0) PlayPuzzle(*gc, now);
}

void AutoPlayer::Press(glm::vec2 screen) {
  dh::Input::PointerDown(screen);
  heldAt_ = screen;
  releaseIn_ = kHoldFrames;
  ++taps_;
}

bool AutoPlayer::ButtonShown(const dh::SceneObject* o) const {
  if (!Active(o)) return false;
  const dh::Button* b = o->Get<dh::Button>();
  return b && b->IsInteractable();
}

// The arm sweeps once it has come down (canSpawnBalls) until the tap has been taken.
void AutoPlayer::PlayPuzzle(GameController& gc, double now) {
  const RoboArmController* arm = gc.RoboArm;
  const bool sweeping = arm && arm->GetObject().ActiveInHierarchy() && arm->isActive &&
                        arm->canSpawnBalls && !arm->alreadyStopped;
  if (!sweeping) {
    puzzleTapAt_ = -1.0;
    return;
  }
  // With a moveDuration of 1.5 the tap falls 0.3 to 3 seconds after the sweep is first seen.
  if (puzzleTapAt_ < 0.0) {
    // Somewhere within the first two legs of the sweep.
    puzzleTapAt_ = now + std::uniform_real_distribution<double>(0.3, 2.0 * arm->moveDuration)(rng_);
    return;
  }
  if (now < puzzleTapAt_) return;
  // Over the board, clear of the HUD's controls.
  Press({dh::Screen::width * 0.5f, dh::Screen::height * 0.55f});
  ++puzzleTaps_;
  puzzleTapAt_ = now + kRetapSec;  // should the tap not have been taken
}

void AutoPlayer::PlayOffer(GameController& gc, double now) {
  const dh::SceneObject* panel =
      gc.CG_Upgrades_Panels ? &gc.CG_Upgrades_Panels->GetObject() : nullptr;
  if (!Active(panel) || !dh::UIGroup::InteractableAt(*panel)) {
    offerActAt_ = -1.0;
    rerollsThisOffer_ = 0;
    return;
  }
  if (offerActAt_ < 0.0) {
    offerActAt_ = now + std::uniform_real_distribution<double>(0.6, 1.4)(rng_);
    return;
  }
  if (now < offerActAt_) return;
  offerActAt_ = now + 0.8;  // look again if the press changed nothing

  const int balls = ShownNumber(gc.BallsText ? &gc.BallsText->GetObject() : nullptr, gc.ballsCount);
  if (CardItemHolder* card = ChooseCard(gc, balls)) {
    Press(card->GetObject().Get<dh::RectTransform>()->ScreenRect().Center());
    return;
  }
  const dh::SceneObject* reroll = panel->FindChild("RerollButton");
  const dh::SceneObject* price = reroll ? reroll->FindChild("RerollPrice") : nullptr;
  // An unreadable price counts as 1 << 30, so the balance test below fails and the bot goes on to
  // the skip button.
  const int rerollPrice = ShownNumber(price, 1 << 30);
  if (ButtonShown(reroll) && rerollsThisOffer_ < kMaxRerollsPerOffer &&
      balls - rerollPrice >= GameController::kRerollCloseBelow) {
    ++rerollsThisOffer_;
    Press(reroll->Get<dh::RectTransform>()->ScreenRect().Center());
    return;
  }
  const dh::SceneObject* skip = panel->FindChild("SkipButton");
  if (ButtonShown(skip)) Press(skip->Get<dh::RectTransform>()->ScreenRect().Center());
}

CardItemHolder* AutoPlayer::ChooseCard(GameController& gc, int balls) const {
  CardItemHolder* best = nullptr;
  // Starting at -1 lets a free card of rank 0 win, and the strict comparisons keep the earlier
  // slot on a full tie. With prices 5 and 8 and ranks 4 and 1, weapons-first takes the first card
  // and greedy the second.
  int bestRank = -1, bestPrice = -1;
  for (CardItemHolder* h : gc.Cards) {
    if (!h || !h->myCurrentCard || !ButtonShown(&h->GetObject())) continue;
    const dh::SceneObject* priceObj = h->PriceText ? &h->PriceText->GetObject() : nullptr;
    const int price = ShownNumber(priceObj, h->myPrice);
    if (price > balls) continue;
    const int rank = Rank(gc, *h);
    const bool better = policy_ == Policy::Greedy
                            ? price > bestPrice || (price == bestPrice && rank > bestRank)
                            : rank > bestRank || (rank == bestRank && price > bestPrice);
    if (better) {
      best = h;
      bestRank = rank;
      bestPrice = price;
    }
  }
  return best;
}

int AutoPlayer::Rank(GameController& gc, const CardItemHolder& h) const {
  using Type = Upgrade::UpgradeType;
  const CardData& c = *h.myCurrentCard;
  if (c.upgrade->amIWeapon) return c.currentLevel == 0 ? 4 : 2;
  switch (c.upgrade->upgradeType) {
    case Type::HealHp:
      // At 50 of 100 hit points a heal ranks 0; at 49 it ranks 3, above a weapon upgrade's 2.
      return gc.Car && gc.Car->CarHP * 2 < gc.Car->CarMaxHP ? 3 : 0;
    case Type::AttackDamage:
    case Type::MaxHP:
    case Type::CritChance:
    case Type::LifeSteal:
      return 1;
    default:
      return 0;
  }
}

// The number a label shows ("FREE" is 0); `fallback` when it shows none.
int AutoPlayer::ShownNumber(const dh::SceneObject* labelOwner, int fallback) {
  const dh::Text* t = labelOwner ? labelOwner->Get<dh::Text>() : nullptr;
  if (!t) return fallback;
  const std::string& s = t->GetText();
  if (s == "FREE") return 0;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole label must be a number: "12" gives 12, but "12x", an empty label or a value too
  // large for int gives the fallback.
  return ec == std::errc() && end == s.data() + s.size() ? value : fallback;
}

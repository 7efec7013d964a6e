/*
 * Plays the reward bursts and makes the balance changes of the gas shop. A burst works out its
 * start and destination, then a routine takes free icons from the one pool that coins and gas
 * share, and gives each a pop and a delayed flight. The flight's end calls Arrive, which returns
 * the icon to the pool. Balances change apart from the icons, so a burst cut short costs the
 * player nothing.
 */
#include "menu/CoinsAnimationManager.h"

#include "menu/CoinHolder.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"

namespace {

// Where a scene object sits in its parent's frame (its pivot from the parent's pivot).
glm::vec2 LocalPoint(const dh::SceneObject* o) {
  if (!o) return glm::vec2(0.0f);
  if (const dh::RectTransform* r = o->Get<dh::RectTransform>()) return r->LocalPosition();
  return glm::vec2(o->GetTransform().LocalPosition());
}

// A uniform point inside the unit circle.
glm::vec2 InsideUnitCircle() {
  // Draws from the square and rejects its corners, which keeps the points uniform: (0.9, 0.9)
  // gives 1.62 and is drawn again.
  for (;;) {
    const glm::vec2 p{dh::Random::Range(-1.0f, 1.0f), dh::Random::Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace

void CoinsAnimationManager::OnStart() {
  // The reward itself was paid at the run's end; this only shows it, once.
  if (!SaveDataManager::ShowRewardAnimationAtStart) return;
  SaveDataManager::ShowRewardAnimationAtStart = false;
  SpawnCoinsAndDoAnimation(&GetObject(), true);
  SpawnCoinsAndDoAnimation(&GetObject(), false);
}

void CoinsAnimationManager::SpawnCoins(dh::SceneObject* pos) {
  SpawnCoinsAndDoAnimation(pos, true);
}

void CoinsAnimationManager::SpawnGas(dh::SceneObject* pos) { SpawnCoinsAndDoAnimation(pos, false); }

bool CoinsAnimationManager::SpawnGasWithPrice(dh::SceneObject* pos) {
  MainMenuManager* menu = MainMenuManager::Instance;
  // Exactly 1500 coins is enough, as 1500 - 1500 is not below zero.
  if (SaveDataManager::GoldCoins - kGasPrice < 0) {
    if (menu) menu->RefuseForCoins(ShopButton);
    return false;
  }
  SaveDataManager::GoldCoins -= kGasPrice;
  if (menu) {
    menu->PlayChaching();
    menu->UpdateCoinsUI();
  }
  // AddGas saves too, so the coins must be taken before it.
  AddGas(kGasPerPurchase);
  SpawnGas(pos);
  SaveManager::SaveSpendables();
  return true;
}

void CoinsAnimationManager::AddCoins(int value) {
  SaveDataManager::AddGoldCoins(value);
  if (MainMenuManager::Instance) MainMenuManager::Instance->UpdateCoinsUI();
  SaveManager::SaveSpendables();
}

void CoinsAnimationManager::AddGas(int value) {
  SaveDataManager::AddGasTanks(value);
  if (MainMenuManager::Instance) MainMenuManager::Instance->UpdateGasText();
  SaveManager::SaveSpendables();
}

int CoinsAnimationManager::IconsInFlight() const {
  int n = 0;
  for (const CoinHolder* c : coins) n += c && !c->IsFree();
  return n;
}

CoinHolder* CoinsAnimationManager::FreeIcon() const {
  for (CoinHolder* c : coins)
    if (c && c->IsFree()) return c;
  return nullptr;
}

void CoinsAnimationManager::SpawnCoinsAndDoAnimation(dh::SceneObject* position, bool spawnCoins) {
  const glm::vec2 start = LocalPoint(position);
  dh::RectTransform* target = spawnCoins ? CoinsObject : GasObject;
  // Without a counter the icons gather back at the start point.
  const glm::vec2 destination = target ? target->LocalPosition() : start;
  StartRoutine(GenerateRandomCircle(start, destination, spawnCoins));
}

dh::Routine CoinsAnimationManager::GenerateRandomCircle(glm::vec2 position,
                                                        glm::vec2 DestinationPosition,
                                                        bool spawnCoins) {
  // All icons start growing in the same frame; the stagger is the length of the pop and part of
  // the flight's delay. Icon 3 is full size at 0.3 s, leaves at 0.8 s and lands at 1.4 s; the
  // twelfth lands at 2.2 s.
  for (int j = 0; j < kIconsPerBurst; ++j) {
    const float stagger = kStaggerSec * float(j);
    // A pool emptied by another burst shortens this one; what flies finishes its flight.
    CoinHolder* icon = FreeIcon();
    if (!icon) break;
    dh::RectTransform* rect = icon->GetMyRect();
    if (!rect) break;
    icon->ChangeImageTo(spawnCoins ? CoinSprite : GasSprite);
    // Switching the icon on marks it taken, so the next FreeIcon call finds another.
    icon->GetObject().SetActive(true);
    dh::Transform& t = icon->GetTransform();
    // Read before the scale is zeroed, since the tween grows the icon back to this size.
    const glm::vec3 scale = t.LocalScale();
    t.SetLocalScale(glm::vec3(0.0f));
    rect->SetAnchoredPosition(position + kScatterRadius * InsideUnitCircle());
    dh::Tweens::Scale(t, scale, stagger).SetEase(dh::Ease::OutBack);
    dh::Tweens::To<glm::vec2>(
        rect, &icon->GetObject(), [rect] { return rect->AnchoredPosition(); },
        [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, DestinationPosition, kFlightSec)
        .SetDelay(stagger + kPauseSec)
        .SetEase(dh::Ease::InBack)
        .OnComplete([this, icon, spawnCoins] { Arrive(icon, spawnCoins); });
  }
  // Nothing above waits; this co_await is what makes the function a coroutine.
  co_await dh::NextFrame{};
}

void CoinsAnimationManager::Arrive(CoinHolder* icon, bool spawnCoins) {
  if (dh::AudioSource* source = spawnCoins ? As : As2) {
    source->SetPitch(dh::Random::Range(0.8f, 1.2f));
    source->PlayOneShot(source->Clip());
  }
  if (dh::RectTransform* counter = spawnCoins ? CoinsObjectToScale : GasObjectToScale) {
    dh::Transform& t = counter->GetTransform();
    // Icons land 0.1 s apart but a punch lasts 0.3 s: finishing the running one first keeps
    // punches from piling up on the counter's scale.
    dh::TweenManager::Get().Complete(&t);
    dh::Tweens::PunchScale(t, glm::vec3(0.2f), 0.3f, 10, 1.0f).SetEase(dh::Ease::InOutElastic);
  }
  icon->DisableMe();
}

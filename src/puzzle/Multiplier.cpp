#include "puzzle/Multiplier.h"

#include "puzzle/SweepMotion.h"

#include <algorithm>

#include "game/GameTags.h"
#include "progress/SaveDataManager.h"
#include "puzzle/BallHolder.h"
#include "puzzle/GameManager.h"
#include "run/NumberText.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/WorldText.h"

void Multiplier::OnCreate() {
  // A gate handles at most every ball of the pool once per puzzle.
  myBalls.reserve(GameManager::kPoolSize);
  made_.reserve(8);
}

void Multiplier::OnEnable() {
  // A layout comes back puzzles later: its old tally goes.
  ballsMade = 0;
  ShowMade();
  ActivateMovement();
}

void Multiplier::ShowMade() {
  if (!MadeText) return;
  made_.clear();
  if (ballsMade > 0) {
    made_ += '+';
    AppendNumber(made_, ballsMade);
  }
  MadeText->SetText(made_);
}

void Multiplier::OnStart() {
  if (!ValueText) return;
  label_ = GameManager::Instance ? GameManager::Instance->xTxt : std::string("x");
  AppendNumber(label_, myValue);
  ValueText->SetText(label_);
}

// The clock runs on whether or not a sound played, so the flag reopens about every 0.1 s and a
// burst of balls gives at most one sound per window.
void Multiplier::OnFrame() {
  timer += dh::Time::deltaTime;
  if (timer > 0.1f) {
    timer = 0.0f;
    canPlaySFX = true;
  }
}

void Multiplier::ActivateMovement() {
  if (!isMoveable) return;
  // A sweep no ball stopped runs on under the hidden layout; two at once jerk the gate.
  dh::TweenManager::Get().Kill(&GetTransform());
  ChooseLeftOrRightSide();
  if (dir == 1)
    MovePlus();
  else
    MoveMinus();
}

void Multiplier::ChooseLeftOrRightSide() {
  dir = SweepMotion::PlaceAtRandomEnd(GetTransform(), minusX, plusX);
}

void Multiplier::MovePlus() {
  SweepMotion::MoveTo(GetTransform(), plusX, moveDuration).OnComplete([this] { MoveMinus(); });
}

void Multiplier::MoveMinus() {
  SweepMotion::MoveTo(GetTransform(), minusX, moveDuration).OnComplete([this] { MovePlus(); });
}

bool Multiplier::Handled(const dh::SceneObject* ball) const {
  return std::find(myBalls.begin(), myBalls.end(), ball) != myBalls.end();
}

void Multiplier::OnTriggerEnter2D(dh::Collider2D& other) {
  dh::SceneObject& ball = other.GetObject();
  if (!ball.CompareTag(GameTags::kBall) || Handled(&ball)) return;
  // The label rides on its own object, so only the gate's sweep stops here.
  dh::TweenManager::Get().Kill(&GetTransform());
  PlayHaptic();
  PlaySFX();
  myBalls.push_back(&ball);

  GameManager* gm = GameManager::Instance;
  const glm::vec3 at = ball.GetTransform().Position();
  for (int i = 0; i < myValue && gm; ++i) {
    BallHolder* made = gm->GetPooledBall();
    if (!made) break;  // a dry pool limits the gate; the pass still counts as handled
    dh::Transform& t = made->GetTransform();
    t.SetPosition(at);
    myBalls.push_back(&made->GetObject());
    t.SetLocalScale(glm::vec3(0.0f));
    // Not reset, as a dropped ball is; only its old ribbon goes, or it would streak across.
    if (made->Trail) made->Trail->Clear();
    made->GetObject().SetActive(true);
    dh::Tweens::Scale(t, glm::vec3(0.4f), 0.1f).SetEase(dh::Ease::Linear);
    ++gm->ballsMultiplied;
    ++ballsMade;
  }
  ShowMade();
}

void Multiplier::PlaySFX() {
  if (TextObject) {
    // Finishing the running punch first lets the next one start from the rest scale, so quick hits
    // don't add up.
    dh::TweenManager::Get().Complete(&TextObject->GetTransform());
    dh::Tweens::PunchScale(TextObject->GetTransform(), glm::vec3(0.15f), 0.08f, 10, 1.0f);
  }
  if (!canPlaySFX || !As) return;
  canPlaySFX = false;
  As->SetPitch(dh::Random::Range(0.8f, 1.2f));
  As->PlayOneShot(As->Clip());
}

void Multiplier::PlayHaptic() {
  if (canPlayHaptic) StartRoutine(PlayHaptics());
}

dh::Routine Multiplier::PlayHaptics() {
  if (!SaveDataManager::isVibrationOn) co_return;
  canPlayHaptic = false;
  dh::Haptics::PlayTransient(dh::HapticPulse{});  // 0.03 s, full strength, one loop, both sides
  // The flag stays down for the length of the pulse, so balls arriving within it start no second
  // one.
  co_await dh::Wait{0.03f};
  canPlayHaptic = true;
}

void Multiplier::ClearLists() {
  myBalls.clear();
  ballsMade = 0;
  ShowMade();
}

// Entries are pooled objects, not single uses of them: a reused ball is ignored here until it is
// removed. An item not in the list changes nothing.
void Multiplier::RemoveItem(dh::SceneObject* item) {
  auto it = std::find(myBalls.begin(), myBalls.end(), item);
  if (it != myBalls.end()) myBalls.erase(it);
}

/*
 * Turns a NAME or NAME+SECONDS text into a moment and tells whether that moment holds now. Parse
 * looks the name up in one table, and Name and Text turn the result back into words. Reached picks
 * a test by kind; the small helpers behind it read the game's singletons, the run's outcome and
 * the time scale without changing them. Nothing is remembered between calls, so a moment can hold
 * at one call and be gone at the next, and a caller after its first frame has to ask frame by
 * frame.
 */
#include "autoplay/ShotMoment.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/GameSceneIndex.h"
#include "menu/MainMenuManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/UIGroup.h"
#include "puzzle/GameManager.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "run/RunOutcome.h"
#include "run/TimeScaleManager.h"
#include "settings/TransitionManager.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieController.h"

namespace {

using Kind = ShotMoment::Kind;

struct Named {
  Kind kind;
  const char* name;
};

// Parse, Names and Name all read this table, so a kind without a row cannot be typed and prints as
// "?". The 12 must match the rows: with one row fewer the last entry would be zeroed, and the
// loops would read its null name.
constexpr std::array<Named, 12> kNames{{
    {Kind::Menu, "menu"},
    {Kind::Drive, "drive"},
    {Kind::Puzzle, "puzzle"},
    {Kind::Drop, "drop"},
    {Kind::Offer, "offer"},
    {Kind::Fight, "fight"},
    {Kind::Boss, "boss"},
    {Kind::Paused, "paused"},
    {Kind::Win, "win"},
    {Kind::Loss, "loss"},
    {Kind::GiveUp, "give-up"},
    {Kind::Transition, "transition"},
}};

// A boss placed at the far edge of its wave stands out of the crowd once this close.
constexpr float kBossNearMetres = 35.0f;

bool Active(const dh::SceneObject* o) { return o && o->ActiveInHierarchy(); }

// The group's panel is on, fully faded in and taking taps.
bool ShownWhole(const dh::UIGroup* group) {
  if (!group || !Active(&group->GetObject())) return false;
  return dh::UIGroup::AlphaAt(group->GetObject()) >= 1.0f;
}

// No transition covers any of the screen.
bool ScreenOpen() {
  const TransitionManager* tm = TransitionManager::Instance;
  return !tm || !tm->Transition || !tm->Transition->Covers();
}

// Either sign is enough here, a stopped clock or the manager's flag, so a run moment is held back
// by both. Kind::Paused in Reached is stricter and wants the two together, with the pause panel
// up.
bool Paused() {
  const TimeScaleManager* t = TimeScaleManager::Current;
  return dh::Time::timeScale == 0.0f || (t && t->isPaused);
}

// The run controller of a run that is still going, or nullptr.
const GameController* RunGoing(const dh::Scene* scene) {
  if (!scene || scene->BuildIndex() != kRunSceneIndex) return nullptr;
  const GameController* gc = GameController::Instance;
  return gc && !gc->HasRunEnded() ? gc : nullptr;
}

bool ResultShown(const dh::Scene* scene, const char* result) {
  if (!scene || scene->BuildIndex() != kRunSceneIndex) return false;
  const GameController* gc = GameController::Instance;
  // The outcome may still be null, so it is tested before strcmp reads it. Waiting for canLoadMenu
  // keeps the moment off until the result button can act.
  if (!gc || !gc->HasRunEnded() || !gc->canLoadMenu || !RunOutcome::result) return false;
  return std::strcmp(RunOutcome::result, result) == 0 && ShownWhole(gc->CG_CanvasHolder);
}

// alreadyStopped divides this from BallsFalling: an arm that has stopped can only count as Drop,
// one that has not only as Puzzle.
bool ArmSweeping(const GameController& gc) {
  const RoboArmController* arm = gc.RoboArm;
  return arm && Active(&arm->GetObject()) && arm->isActive && arm->canSpawnBalls &&
         !arm->alreadyStopped;
}

bool BallsFalling(const GameController& gc) {
  const RoboArmController* arm = gc.RoboArm;
  const GameManager* gm = GameManager::Instance;
  return arm && gm && Active(&arm->GetObject()) && arm->alreadyStopped && !gm->ActiveBalls.empty();
}

bool FightOn(const GameController& gc) { return !gc.isDrive && gc.zombiesToKill > 0; }

// A point of the zombie's body (a metre up from its feet) inside the picture, in front of the
// camera.
bool InView(const dh::Camera& cam, const ZombieController& z) {
  const glm::vec3 s = cam.WorldToScreenPoint(z.GetTransform().Position() + glm::vec3(0, 1, 0));
  // The depth test is needed because a point behind the camera can still project to x and y inside
  // the screen. Points right on the picture's edge count as inside.
  return s.z > cam.NearClip() && s.x >= 0.0f && s.y >= 0.0f && s.x <= float(dh::Screen::width) &&
         s.y <= float(dh::Screen::height);
}

bool BossInView(const GameController& gc) {
  // Car and camera are checked first because the loop uses both for every boss it measures:
  // distance is taken from the car, visibility from the 3D camera.
  if (!FightOn(gc) || !gc.Car || !gc.Cam3D || !gc.Cam3D->Enabled()) return false;
  const glm::vec3 car = gc.Car->GetTransform().Position();
  for (const ZombieController* z : gc.WaveZombies())
    if (z && z->MyType == ZombieTypes::Boss && Active(&z->GetObject()) && !z->isKilled &&
        z->myHP > 0 && glm::distance(z->GetTransform().Position(), car) <= kBossNearMetres &&
        InView(*gc.Cam3D, *z))
      return true;
  return false;
}

bool Driving(const GameController& gc) {
  const CarMovement* car = gc.Car;
  // Without the startSpeed > 0 test a standing car whose startSpeed is 0 would pass, as 0 >= 0.
  return gc.isDrive && car && car->startSpeed > 0.0f && car->speed >= car->startSpeed;
}

// Loaders start the transition by tweening its progress from 1 (open) down to 0 (covered);
// the reveal at a scene's start moves the transition by itself, not this tween.
bool TransitionHalfway() {
  const TransitionManager* tm = TransitionManager::Instance;
  if (!tm || !tm->Transition || !Active(tm->InputBlock)) return false;
  const float p = tm->TweenedProgress();
  // Both values must be at most 0.5: the tween's shows that a loader is closing the screen, the
  // transition's own that the picture has followed. A tween at 0.6 is too early, 0.5 holds, and 0,
  // fully covered, is too late.
  return p > 0.0f && p <= 0.5f && tm->Transition->Progress() <= 0.5f;
}

}  // namespace

std::string ShotMoment::Names() {
  std::string s;
  for (const Named& n : kNames) s += (s.empty() ? "" : ", ") + std::string(n.name);
  return s;
}

bool ShotMoment::Parse(std::string_view text, ShotMoment& out, std::string& error) {
  const std::size_t plus = text.find('+');
  // With no plus sign `plus` is npos, so the name is the whole text and afterSec keeps its default
  // of 0.
  const std::string_view name = text.substr(0, plus);
  const Named* found = nullptr;
  for (const Named& n : kNames)
    if (name == n.name) found = &n;
  // The value as typed, cut to a glance, so the message stays one line.
  const std::string shown =
      text.size() <= 12 ? std::string(text) : std::string(text.substr(0, 9)) + "...";
  if (!found) {
    std::string list;
    for (const Named& n : kNames) list += (list.empty() ? "" : ",") + std::string(n.name);
    error = "'" + shown + "' not in {" + list + "}";
    return false;
  }
  ShotMoment m;
  m.kind = found->kind;
  if (plus != std::string_view::npos) {
    const std::string seconds(text.substr(plus + 1));
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(seconds.c_str(), &end);
    // Digits and a point only: no sign, exponent, space or tail.
    const bool plain =
        !seconds.empty() && seconds.find_first_not_of("0123456789.") == std::string::npos;
    // The character test alone would let "1.2.3" and "." through; strtod stops early on both, so
    // the end check refuses them. "fight+" fails because its seconds are empty, and "fight+3600"
    // is the largest that passes.
    if (!plain || end != seconds.c_str() + seconds.size() || !std::isfinite(v) || v < 0.0 ||
        v > kMaxAfterSec) {
      char range[32];
      std::snprintf(range, sizeof range, "0 to %.0f", kMaxAfterSec);
      error = "'" + shown + "': the seconds after the moment are a number from " + range;
      return false;
    }
    m.afterSec = v;
  }
  // Written only once everything has passed, so a failed Parse leaves the caller's value as it
  // was.
  out = m;
  return true;
}

std::string_view ShotMoment::Name() const {
  for (const Named& n : kNames)
    if (n.kind == kind) return n.name;
  return "?";
}

std::string ShotMoment::Text() const {
  std::string s(Name());
  if (afterSec > 0.0) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits: 2.50 gives "+2.5", 1234.567 gives
    // "+1234.57".
    std::snprintf(buf, sizeof buf, "+%g", afterSec);
    s += buf;
  }
  return s;
}

bool ShotMoment::NeedsBot() const {
  switch (kind) {
    case Kind::Drop:
    case Kind::Offer:
    case Kind::Fight:
    case Kind::Boss:
    case Kind::Win:
    case Kind::Loss:
    case Kind::Transition:
      return true;
    default:
      return false;
  }
}

bool ShotMoment::Reached(const dh::Scene* scene) const {
  if (kind == Kind::Menu) {
    const MainMenuManager* menu = MainMenuManager::Instance;
    return scene && scene->BuildIndex() == kMenuSceneIndex && menu && !menu->loadingHomeButton &&
           menu->ActiveTab() && ScreenOpen();
  }
  // This and the three results must come before RunGoing: a transition is not tied to the run
  // scene, and a result needs a run that has ended, which RunGoing turns away.
  if (kind == Kind::Transition) return TransitionHalfway();
  if (kind == Kind::Win) return ResultShown(scene, "win");
  if (kind == Kind::Loss) return ResultShown(scene, "loss");
  if (kind == Kind::GiveUp) return ResultShown(scene, "giveUp");

  const GameController* gc = RunGoing(scene);
  if (!gc) return false;
  // Has to stay ahead of the general Paused() check below, which would refuse the very state this
  // kind waits for.
  if (kind == Kind::Paused) {
    const TimeScaleManager* t = TimeScaleManager::Current;
    return t && t->isPaused && Active(t->PauseObject) && dh::Time::timeScale == 0.0f;
  }
  if (Paused()) return false;
  switch (kind) {
    case Kind::Drive:
      return Driving(*gc) && ScreenOpen();
    case Kind::Puzzle:
      return ArmSweeping(*gc);
    case Kind::Drop:
      return BallsFalling(*gc);
    // ShownWhole looks at activity and alpha alone, so whether the panel takes taps is asked
    // separately.
    case Kind::Offer:
      return ShownWhole(gc->CG_Upgrades_Panels) &&
             dh::UIGroup::InteractableAt(gc->CG_Upgrades_Panels->GetObject());
    case Kind::Fight:
      return FightOn(*gc);
    case Kind::Boss:
      return BossInView(*gc);
    default:
      return false;
  }
}

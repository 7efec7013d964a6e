/*
 * Runs a fixed pool of number pop-ups. Spawn adds to the pop-up MergeTarget finds or fills a slot,
 * then Write formats the digits and Place derives position, alpha and scale. Advance ages the
 * active ones and places them again until their life ends. Place works from the stored origin, age
 * and bump, not from its last result, so errors don't build up over frames.
 */
#include "platform/ui/DamagePopupSystem.h"

#include <algorithm>
#include <charconv>

namespace dh {

namespace {

constexpr float kBumpSec = 0.15f;
constexpr float kBumpScale = 0.25f;

}  // namespace

DamagePopupSystem::Popup* DamagePopupSystem::MergeTarget(const DamagePopupTemplate& look,
                                                         const glm::vec3& origin) {
  if (look.mergeRadius <= 0.0f) return nullptr;
  Popup* best = nullptr;
  float bestDistance = look.mergeRadius;
  for (Popup& p : popups_) {
    if (!p.active || p.look.stackGroup != look.stackGroup || p.age >= look.mergeWindowSec) continue;
    const float d = glm::distance(p.origin, origin);
    // Starting from the radius, this keeps the nearest match; a distance equal to the radius
    // counts, and the later slot wins a tie.
    if (d <= bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  return best;
}

const DamagePopupSystem::Popup& DamagePopupSystem::Spawn(const DamagePopupTemplate& look,
                                                         const glm::vec3& worldPos, int value) {
  // A merge keeps the pop-up's look, origin and age, so it doesn't prolong its life.
  if (Popup* merged = MergeTarget(look, worldPos + look.spawnOffset)) {
    merged->value += value;
    merged->bump = 1.0f;
    Write(*merged);
    Place(*merged);
    return *merged;
  }
  // A free slot, else the oldest active one.
  Popup* slot = nullptr;
  for (Popup& p : popups_) {
    if (!p.active) {
      slot = &p;
      break;
    }
    if (!slot || p.serial < slot->serial) slot = &p;
  }
  Popup& p = *slot;
  p.active = true;
  p.look = look;
  p.origin = worldPos + look.spawnOffset;
  p.age = 0.0f;
  p.bump = 0.0f;
  p.value = value;
  p.serial = nextSerial_++;
  Write(p);
  Place(p);
  return p;
}

void DamagePopupSystem::Write(Popup& p) {
  auto [end, ec] = std::to_chars(p.text, p.text + sizeof p.text, p.value);
  (void)ec;
  // No terminator is written, so readers need this length. A 64-bit value takes at most 20
  // characters, which fit in the buffer.
  p.length = static_cast<std::uint8_t>(end - p.text);
}

void DamagePopupSystem::Place(Popup& p) {
  const DamagePopupTemplate& l = p.look;
  const float t = l.durationSec > 0.0f ? Clamp01(p.age / l.durationSec) : 1.0f;
  // Out-quad rise: quick at first, easing to a stop at the top.
  const float rise = 1.0f - (1.0f - t) * (1.0f - t);
  p.position = p.origin + glm::vec3(0.0f, l.riseHeight * rise, 0.0f);
  // With fadeStart 0.5, t = 0.75 gives alpha 0.5. A fadeStart of 1 never reaches the InverseLerp,
  // whose range would be empty.
  p.alpha = t <= l.fadeStart ? 1.0f : 1.0f - InverseLerp(l.fadeStart, 1.0f, t);
  const float settle = Clamp01(t / 0.2f);
  // With popScale 1.6, t = 0.1 gives settle 0.5 and scale 1.3; a fresh bump raises that to 1.625.
  p.scale = LerpUnclamped(l.popScale, 1.0f, settle) * (1.0f + kBumpScale * p.bump);
}

void DamagePopupSystem::Advance(float dt) {
  for (Popup& p : popups_) {
    if (!p.active) continue;
    p.age += dt;
    p.bump = std::max(0.0f, p.bump - dt / kBumpSec);
    if (p.age >= p.look.durationSec) {
      p.active = false;
      continue;
    }
    Place(p);
  }
}

std::size_t DamagePopupSystem::ActiveCount() const {
  std::size_t n = 0;
  for (const Popup& p : popups_) n += p.active ? 1 : 0;
  return n;
}

void DamagePopupSystem::Clear() {
  for (Popup& p : popups_) p.active = false;
}

}  // namespace dh

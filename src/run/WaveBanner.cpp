/*
 * Announces a wave when the controller's count of placed waves differs from the last one seen.
 * Announce counts the zombies by type, writes the texts and sets age_ to 0; OnFrame then advances
 * age_ and Show turns it into alpha and scale. A negative age_ means the banner is idle. The texts
 * are built one after another in the same buffer, text_.
 */
#include "run/WaveBanner.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "run/GameController.h"
#include "run/NumberText.h"
#include "zombies/ZombieController.h"

namespace {

constexpr float kPopSec = 0.25f;
constexpr float kPopScale = 0.35f;  // how much larger it comes in

// "3 MINI-BOSSES", "1 ZOMBIE": a count and its noun, after " + " unless first.
void AddPart(std::string& out, int count, const char* one, const char* many) {
  // A count of zero adds neither text nor separator.
  if (count <= 0) return;
  if (!out.empty()) out += " + ";
  AppendNumber(out, count);
  out += ' ';
  out += count == 1 ? one : many;
}

}  // namespace

void WaveBanner::OnCreate() { text_.reserve(48); }

void WaveBanner::TitleText(int wave, int lastWave, std::string& out) {
  out.clear();
  if (wave == lastWave) {
    out = "FINAL WAVE";
    return;
  }
  out = "WAVE ";
  AppendNumber(out, wave);
}

// One boss and 12 zombies give "BOSS + 12 ZOMBIES"; two bosses give "2 BOSSES + 12 ZOMBIES".
void WaveBanner::SubtitleText(int bosses, int miniBosses, int zombies, std::string& out) {
  out.clear();
  // A lone boss needs no count.
  if (bosses == 1)
    out = "BOSS";
  else
    AddPart(out, bosses, "BOSS", "BOSSES");
  AddPart(out, miniBosses, "MINI-BOSS", "MINI-BOSSES");
  AddPart(out, zombies, "ZOMBIE", "ZOMBIES");
}

void WaveBanner::NoteText(bool last, int bosses, int miniBosses, std::string& out) {
  out.clear();
  if (last) out = "FINAL WAVE";
  // Bosses hide mini-bosses here: a last wave with one boss and three mini-bosses notes the final
  // wave and "BOSS". With nothing to note the text stays empty, which Announce reads as no note.
  const char* extra = bosses > 0       ? (bosses == 1 ? "BOSS" : "BOSSES")
                      : miniBosses > 0 ? (miniBosses == 1 ? "MINI-BOSS" : "MINI-BOSSES")
                                       : nullptr;
  if (!extra) return;
  if (!out.empty()) out += " \u00b7 ";
  out += extra;
}

void WaveBanner::OnFrame() {
  const GameController* gc = GameController::Instance;
  // Announced as it places its zombies, with what it placed.
  if (gc && gc->WavesPlaced() != placed_) Announce();
  // The note goes with its wave.
  if (noteShown_ && gc && !gc->WaveOn()) {
    noteShown_ = false;
    if (waveNote) waveNote->SetText("");
  }
  if (age_ < 0.0f) return;
  age_ += dh::Time::deltaTime;
  Show(age_);
}

void WaveBanner::Announce() {
  const GameController& gc = *GameController::Instance;
  announced_ = gc.waveValue;
  // Stored so that the next frame does not announce the same wave again.
  placed_ = gc.WavesPlaced();
  int bosses = 0, minis = 0, zombies = 0;
  for (const ZombieController* z : gc.WaveZombies()) {
    if (z->MyType == ZombieTypes::Boss)
      ++bosses;
    else if (z->MyType == ZombieTypes::MiniBoss)
      ++minis;
    else
      ++zombies;
  }
  const bool last = gc.waveValue == gc.WinWave;
  if (title) {
    TitleText(gc.waveValue, gc.WinWave, text_);
    title->SetText(text_);
    title->SetColor(last ? finalColor : titleColor);
  }
  if (waveTitle) waveTitle->SetColor(last ? finalColor : waveTitleColor);
  if (waveNote) {
    NoteText(last, bosses, minis, text_);
    noteShown_ = !text_.empty();
    waveNote->SetText(text_);
    waveNote->SetColor(finalColor);
  }
  if (subtitle) {
    SubtitleText(bosses, minis, zombies, text_);
    subtitle->SetText(text_);
  }
  age_ = 0.0f;
  Show(age_);
}

void WaveBanner::Show(float ageSec) {
  float alpha;
  if (ageSec < kPopSec)
    alpha = ageSec / kPopSec;
  else if (ageSec < holdSec)
    alpha = 1.0f;
  else
    alpha = 1.0f - (ageSec - holdSec) / std::max(fadeSec, 1e-3f);
  if (ageSec >= holdSec && alpha <= 0.0f) {  // faded out (its first frame starts at 0 too)
    alpha = 0.0f;
    age_ = -1.0f;
  }
  if (group) group->SetAlpha(alpha);
  // Squaring makes the shrink quick at first and gentle at the end: the scale is 1.35 at age 0,
  // 1.0875 at 0.125 s and 1 from 0.25 s on.
  const float pop = 1.0f - std::min(ageSec / kPopSec, 1.0f);
  GetTransform().SetLocalScale(glm::vec3(1.0f + kPopScale * pop * pop));
}

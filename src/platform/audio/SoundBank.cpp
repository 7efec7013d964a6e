/*
 * Fills a bank's clips from its recipes, synthesised or as zeroed samples, as g_silent stands when
 * the bank is made. Each bank enters itself in g_alive, through which RequireSound later finds the
 * silent ones and runs Make on them again.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace dh {
namespace {

bool g_silent = false;  // how a bank is made from now on
std::vector<SoundBank*> g_alive;

// A silent stand-in is sized as SoundSynth sizes its buffer.
AudioClip SilentClip(const ClipRecipe& r) {
  // 0.1 s at 22050 Hz gives 2205 samples; a negative length gives none.
  const auto samples = std::size_t(std::max(0.0f, std::round(r.lengthSec * float(r.sampleRate))));
  return AudioClip(r.name, std::vector<std::int16_t>(samples), r.sampleRate, r.loop);
}

AudioClip Synthesise(const ClipRecipe& r) {
  SoundSynth synth(r.sampleRate, r.lengthSec, r.seed);
  if (r.voice) r.voice(synth);
  return synth.Build(r.name, r.loop, r.peak);
}

}  // namespace

SoundBank::SoundBank(std::span<const ClipRecipe> recipes)
    : recipes_(recipes.begin(), recipes.end()) {
  g_alive.push_back(this);
  Make(g_silent);
}

// The list holds plain pointers, so a bank must leave it before its memory goes.
SoundBank::~SoundBank() { std::erase(g_alive, this); }

void SoundBank::Make(bool silent) {
  clips_.reserve(recipes_.size());
  for (std::size_t i = 0; i < recipes_.size(); ++i) {
    AudioClip clip = silent ? SilentClip(recipes_[i]) : Synthesise(recipes_[i]);
    // Made again in place: sources and content hold pointers to the clips.
    if (i < clips_.size())
      clips_[i] = std::move(clip);
    else
      clips_.push_back(std::move(clip));
  }
  silent_ = silent;
  // Does nothing without an open device. Remade clips carry new ids, so a backend uploads them
  // afresh.
  if (!silent) Audio::Preload(*this);
}

void SoundBank::PreferSilent() { g_silent = true; }

void SoundBank::RequireSound() {
  g_silent = false;
  for (SoundBank* bank : g_alive)
    if (bank->silent_) bank->Make(false);
}

const std::vector<SoundBank*>& SoundBank::Alive() { return g_alive; }

const AudioClip* SoundBank::Clip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.Name() == name) return &c;
  Log::Warning("audio", "no sound \"" + std::string(name) + "\" in the bank");
  return nullptr;
}

}  // namespace dh

/*
 * Renders notes sample by sample into a float buffer and converts the sum to 16-bit samples. Add
 * mixes a note onto what is already there, taking a raw value from the oscillator or the noise
 * generator, smoothing it and weighting it by gain and envelope. Noise notes share one generator,
 * so the order in which they are added changes the result.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dh {
namespace {
constexpr double kTwoPi = 6.283185307179586;

float Envelope(const SynthVoiceDef& v, float t) {
  if (t < 0.0f || t >= v.durationSec) return 0.0f;
  float level;
  if (v.attackSec > 0.0f && t < v.attackSec)
    level = t / v.attackSec;
  else if (v.decaySec > 0.0f && t < v.attackSec + v.decaySec)
    level = 1.0f - (1.0f - v.sustain) * (t - v.attackSec) / v.decaySec;
  else
    level = v.sustain;
  // The release scales whatever level the earlier stages gave, so it may overlap them. With the
  // default note, the level 0.6 at 0.075 s is halved to 0.3.
  const float releaseStart = v.durationSec - v.releaseSec;
  if (v.releaseSec > 0.0f && t > releaseStart) level *= (v.durationSec - t) / v.releaseSec;
  return level;
}

float Oscillator(Waveform wave, double phase) {
  const double p = phase - std::floor(phase);  // in cycles
  switch (wave) {
    case Waveform::Sine:
      return float(std::sin(kTwoPi * p));
    case Waveform::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw:
      return float(2.0 * p - 1.0);
    case Waveform::Triangle:
      return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Waveform::Noise:
      return 0.0f;
  }
  return 0.0f;
}
}  // namespace

SoundSynth::SoundSynth(int sampleRate, float lengthSec, std::uint32_t seed)
    : sampleRate_(sampleRate),
      mix_(std::size_t(std::max(0.0f, std::round(lengthSec * float(sampleRate)))), 0.0f),
      noise_(seed ? seed : 1) {}

// A zero state would stay zero for good, which is why the constructor turns seed 0 into 1.
float SoundSynth::NextNoise() {
  // xorshift32
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return float(noise_) / 2147483648.0f - 1.0f;
}

SoundSynth& SoundSynth::Add(const SynthVoiceDef& v) {
  const double rate = sampleRate_;
  const long first = std::max(0L, long(std::lround(v.startSec * rate)));
  const long last =
      std::min(long(mix_.size()), long(std::lround((v.startSec + v.durationSec) * rate)));
  // The sweep raises this ratio to a power, so it needs two positive frequencies; otherwise the
  // pitch stays at startHz. A sweep from 440 to 880 Hz passes about 622 Hz halfway.
  const double ratio = v.startHz > 0.0f && v.endHz > 0.0f ? double(v.endHz) / v.startHz : 1.0;
  double phase = 0.0;
  float held = 0.0f, filtered = 0.0f;
  for (long i = first; i < last; ++i) {
    const float t = float((i - first) / rate);
    const double progress = v.durationSec > 0.0f ? t / v.durationSec : 0.0;
    double hz = ratio == 1.0 ? double(v.startHz) : v.startHz * std::pow(ratio, progress);
    if (v.vibratoDepth > 0.0f) hz *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
    const double before = phase;
    // Summed step by step, so a changing frequency bends the wave without a jump.
    phase += hz / rate;
    float x;
    if (v.wave == Waveform::Noise) {
      // Sample-and-hold: a lower rate gives a darker, rumbling noise.
      if (i == first || std::floor(phase) != std::floor(before)) held = NextNoise();
      x = held;
    } else {
      x = Oscillator(v.wave, phase);
    }
    // With smoothing 0.25, a step from 0 to 1 gives 0.25, then 0.4375.
    filtered += v.smoothing * (x - filtered);
    mix_[std::size_t(i)] += filtered * v.gain * Envelope(v, t);
  }
  return *this;
}

AudioClip SoundSynth::Build(std::string name, bool loop, float peak) const {
  float top = 0.0f;
  for (float s : mix_) top = std::max(top, std::fabs(s));
  // A loudest sample of 2.0 and a peak of 0.8 give 0.4; an all-zero mix avoids the division and
  // stays silent.
  const float scale = top > 0.0f ? peak / top : 0.0f;
  std::vector<std::int16_t> pcm(mix_.size());
  for (std::size_t i = 0; i < mix_.size(); ++i)
    pcm[i] = std::int16_t(std::lround(std::clamp(mix_[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return AudioClip(std::move(name), std::move(pcm), sampleRate_, loop);
}

}  // namespace dh
